#include "shell/MainWindow.h"

#include "collections/NotesPanel.h"
#include "common/Dialogs.h"
#include "common/Twips.h"
#include "companion/CompanionBar.h"
#include "data/Catalogue.h"
#include "data/Database.h"
#include "data/Program.h"
#include "links/KeywordPanel.h"
#include "shell/WindowSurface.h"
#include "tree/TreeInteraction.h"
#include "tree/TreeView1.h"
#include "viewer/DocumentView.h"
#include "viewer/MarkPass.h"
#include "viewer/RecordOpener.h"

#include <QPlainTextEdit>
#include <QTimer>

MainWindow::MainWindow(Program& program, Dialogs& dialogs, ProgramLauncher& launcher, QWidget* parent)
    : QMainWindow(parent), program_(program), dialogs_(dialogs), launcher_(launcher)
{
    setObjectName(QStringLiteral("frmmain"));
    setWindowTitle(title());
    resize(twips::toPx(15240), twips::toPx(11010));
    state_.contentdir = program_.contentDir();
    buildControls();

    surface_ = std::make_unique<WindowSurface>(WindowSurface::Controls{web1_, web3_, companion_, text15_, keywordPanel_,
                                                                       notesPanel_, timer2_, timer3_});
    opener_ = std::make_unique<RecordOpener>(state_, program_.mainconn(), *surface_, launcher_, program_.dataRoot());
    markPass_ = std::make_unique<MarkPass>(state_, [this](bool visible) { web1_->setVisible(visible); });

    TreeInteraction::Effects effects;
    effects.stopStepTimer = [this] { timer2_->stop(); };
    effects.quickMarking = [this] { return markPass_->mode == MarkMode::Quick; };
    effects.showDocumentView = [this] { web1_->show(); };
    treeInteraction_ = std::make_unique<TreeInteraction>(state_, *tree_, *opener_, effects);

    connect(tree_, &TreeView1::treeMouseDown, this, [this] { treeInteraction_->mouseDown(); });
    connect(tree_, &TreeView1::nodeClick, this, [this](TreeNodes::Node n) {
        try {
            treeInteraction_->nodeClick(n);
        } catch (const DatabaseError& e) {
            // The open failed before it reached the document: the view stays as it was.
        }
    });
    connect(tree_, &TreeView1::treeClick, this, [this] { treeInteraction_->click(); });
    connect(web1_, &DocumentView::documentComplete, this, [this] { markPass_->setCurrentDocument(web1_->document()); });
    connect(timer3_, &QTimer::timeout, this, &MainWindow::markTick);

    fillTechnologyDirectory();
    web1_->navigate(program_.path(QStringLiteral("/orlune/1999282828/001.jpg")));
}

MainWindow::~MainWindow() = default;

QString MainWindow::title()
{
    return QStringLiteral("Orlune C++ 编程学习参考系统");
}

void MainWindow::buildControls()
{
    usekz_ = new QWidget(this);
    usekz_->setObjectName(QStringLiteral("usekz"));
    usekz_->setAutoFillBackground(true);
    QPalette white = usekz_->palette();
    white.setColor(QPalette::Window, Qt::white);
    usekz_->setPalette(white);
    setCentralWidget(usekz_);

    picture2_ = new QWidget(usekz_);
    picture2_->setObjectName(QStringLiteral("Picture2"));
    picture2_->setAutoFillBackground(true);
    QPalette grey = picture2_->palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    picture2_->setPalette(grey);
    tree_ = new TreeView1(picture2_);

    picture1_ = new QWidget(usekz_);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    web1_ = new DocumentView(QStringLiteral("WebBrowser1"), picture1_);
    web3_ = new DocumentView(QStringLiteral("WebBrowser3"), picture1_);
    web3_->setLoadWhenShown(true);
    web3_->hide();
    text15_ = new QPlainTextEdit(picture1_);
    text15_->setObjectName(QStringLiteral("Text15"));
    text15_->setReadOnly(true);
    text15_->hide();
    companion_ = new CompanionBar(picture1_);
    // The auxiliary view lies outside the visible area.
    web2_ = new DocumentView(QStringLiteral("WebBrowser2"), usekz_);
    web2_->setGeometry(-2000, -2000, 400, 300);
    web2_->hide();

    keywordPanel_ = new KeywordPanel(usekz_);
    notesPanel_ = new NotesPanel(usekz_);

    timer2_ = new QTimer(this);
    timer2_->setObjectName(QStringLiteral("Timer2"));
    timer2_->setInterval(1500);
    timer3_ = new QTimer(this);
    timer3_->setObjectName(QStringLiteral("Timer3"));
    timer3_->setInterval(300);
}

void MainWindow::fillTechnologyDirectory()
{
    const Center* tech = catalogue::centerOfTable(QStringLiteral("jszx"));
    state_.curtable = tech->tableExpr;
    state_.thumbtable = tech->tableExpr;
    state_.cursql = {QStringLiteral("select  name  ,xxbh,link  from ") + state_.curtable + QStringLiteral("  order by xxbh ")};
    try {
        state_.mainrs.close();
        state_.mainrs.open(program_.mainconn(), state_.cursql);
        if (state_.mainrs.recordCount() < 1) {
            tree_->clear();
            state_.mainrs.close();
            return;
        }
        treebuilders::tree_changeres(*tree_, state_.mainrs);
    } catch (const DatabaseError&) {
        tree_->clear();
    } catch (const TreeError&) {
    }
}

void MainWindow::layoutPanes()
{
    const QRect area = usekz_->rect();
    const int left = std::min(twips::toPx(3465), area.width() / 3);
    picture2_->setGeometry(3, 1, left, area.height() - 2);
    tree_->setGeometry(picture2_->rect().adjusted(1, 1, -1, -1));
    picture1_->setGeometry(left + 8, 0, area.width() - left - 8, area.height());
    const QRect pane = picture1_->rect();
    const int barHeight = companion_->height();
    const QRect view(0, 0, pane.width(), pane.height() - barHeight);
    web1_->setGeometry(view);
    web3_->setGeometry(view);
    text15_->setGeometry(view);
    companion_->setGeometry(0, view.bottom() + 1, pane.width(), barHeight);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    layoutPanes();
}

void MainWindow::markTick()
{
    if (markPass_->tick()) {
        timer3_->stop();
        update();
    }
}

void MainWindow::openRecord(const QString& code)
{
    for (const QString& letter : {QStringLiteral("l"), QStringLiteral("m")}) {
        if (const TreeNodes::Node n = tree_->byKey(letter + code)) {
            tree_->select(n);
            treeInteraction_->mouseDown();
            treeInteraction_->nodeClick(n);
            treeInteraction_->click();
            return;
        }
    }
    opener_->gototree(code);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    layoutPanes();
    if (!readySent_) {
        readySent_ = true;
        QTimer::singleShot(0, this, &MainWindow::ready);
    }
}
