#pragma once

#include <QImage>
#include <QString>

// Pictures of the sample library, drawn by the builder.
namespace librarypictures {

// The picture of an interface-center record: a mock-up of the design its title
// names, in colours derived from its code.
QImage interfaceDesign(const QString& code, const QString& title);

// "\orlune\1999282828\001.jpg": the document view's welcome picture.
QImage welcome();

// "\orlune\1999282828\0000001.jpg": the picture of the media and study views.
QImage mediaWelcome();

}  // namespace librarypictures
