#include "links/RelatedLinks.h"

#include <QRegularExpression>
#include <QWidget>

namespace relatedlinks {

void removeLinkLabels(QWidget* strip)
{
    if (!strip)
        return;
    static const QRegularExpression element(QStringLiteral("^Label32\\((\\d+)\\)$"));
    for (QWidget* w : strip->findChildren<QWidget*>()) {
        const auto m = element.match(w->objectName());
        if (!m.hasMatch())
            continue;
        w->hide();
        if (m.captured(1).toInt() != 0) {
            // The label may be the one being clicked: it goes once its event is over,
            // and its name is free at once.
            w->setObjectName(QString());
            w->deleteLater();
        }
    }
}

}  // namespace relatedlinks
