// Every window of both programs, opened as the programs open them, with the
// program's own fonts: each label, button, check box, group title, tab
// caption and grid has room for its text and its columns, on every tab and
// in every state that changes a caption. The main window is maximized on the
// screens operators have (1024x768, 1280x1024, 1920x1080).

#include "admin/admin_windows.h"
#include "admin/indicators/frm_test_indicator.h"
#include "edition1/edition1_windows.h"
#include "platform/data_grid.h"
#include "platform/report/fonts.h"
#include "platform/seams.h"
#include "platform/twips.h"
#include "station/main_window/frm_main.h"
#include "station/printing/frm_ghabz_print.h"
#include "station/printing/frm_total_report.h"
#include "station/shared_state.h"
#include "station/window_registry.h"
#include "support/fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The three screens of the offscreen platform, side by side (set in main()).
struct ScreenSize {
    int width, height;
};
const ScreenSize kScreens[] = {{1024, 768}, {1280, 1024}, {1920, 1080}};
// A screen smaller than the program is made for.
const ScreenSize kTooSmall = {800, 600};

QString describe(const QWidget *w) {
    QString name = w->objectName();
    if (qobject_cast<const QTabBar *>(w) && w->parentWidget())
        return QStringLiteral("the tabs of ") + describe(w->parentWidget());
    if (name.isEmpty()) {
        // A control without a name of its own: its class, its text and the
        // nearest named container.
        name = QString::fromLatin1(w->metaObject()->className());
        for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
            if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_"))) {
                name += QStringLiteral(" in ") + p->objectName();
                break;
            }
        }
    }
    return name;
}

QString quoted(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// Whether a widget is shown on screen, with every container up to its window.
bool shownOnScreen(const QWidget *w) { return w->isVisible() && w->width() > 0 && w->height() > 0; }

class FitCheck {
public:
    explicit FitCheck(const QString &where) : m_where(where) {}
    QStringList faults;

    void check(QWidget *window) {
        checkInsideParent(window, window);
        for (QWidget *w : window->findChildren<QWidget *>()) {
            if (!shownOnScreen(w) ||
                (w->objectName().startsWith(QLatin1String("qt_")) && !qobject_cast<QTabBar *>(w)))
                continue;
            checkInsideParent(w, window);
            checkSiblings(w);
            if (auto *l = qobject_cast<QLabel *>(w))
                checkLabel(l);
            else if (auto *b = qobject_cast<QPushButton *>(w))
                checkPushButton(b);
            else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w))
                checkIndicatorButton(static_cast<QAbstractButton *>(w));
            else if (auto *g = qobject_cast<QGroupBox *>(w))
                checkGroupBox(g);
            else if (auto *t = qobject_cast<QTabBar *>(w))
                checkTabBar(t);
            else if (auto *grid = qobject_cast<DataGrid *>(w))
                checkGrid(grid);
        }
    }

private:
    void fault(const QWidget *w, const QString &what) {
        const QString line = m_where + QStringLiteral(": ") + describe(w) + QStringLiteral(": ") + what;
        if (!faults.contains(line))
            faults << line;
    }

    // Parts of composite controls (scroll bars, viewports, tab pages, a
    // combo's line edit) are the control's own business, placed by it.
    static bool partOfAControl(const QWidget *w) {
        const QWidget *p = w->parentWidget();
        return !p || qobject_cast<const QAbstractScrollArea *>(p) || qobject_cast<const QTabWidget *>(p) ||
               qobject_cast<const QAbstractScrollArea *>(p->parentWidget()) ||
               p->inherits("QStackedWidget") || p->inherits("QComboBox") || p->inherits("QAbstractSpinBox") ||
               w->inherits("QScrollBar") || w->inherits("QTabBar") || w->isWindow();
    }

    // Where a control is seen: a caption without a frame (a label, a flat
    // button) where its text is, a framed control as a whole. Empty for a
    // caption without text.
    static QRect seenRect(const QWidget *w) {
        auto *label = qobject_cast<const QLabel *>(w);
        auto *flat = qobject_cast<const QPushButton *>(w);
        if (flat && !flat->isFlat())
            flat = nullptr;
        if (!(label && label->pixmap().isNull()) && !flat)
            return w->geometry();
        const QString text = label ? label->text() : flat->text();
        if (text.trimmed().isEmpty())
            return {};
        const Qt::Alignment align = label ? label->alignment() : Qt::AlignCenter;
        const int flags = int(align) | (label && label->wordWrap() ? int(Qt::TextWordWrap) : 0);
        const QSize size = QFontMetrics(w->font()).boundingRect(w->contentsRect(), flags, text).size();
        return QStyle::alignedRect(w->layoutDirection(), align, size.boundedTo(w->contentsRect().size()),
                                   w->contentsRect())
            .translated(w->pos());
    }

    // Two controls of one container that cover each other: one hides a
    // part of the other (a button over a grid's column, a box over a
    // caption). Each pair is told once.
    void checkSiblings(QWidget *w) {
        if (partOfAControl(w))
            return;
        const QRect mine = seenRect(w);
        if (mine.isEmpty())
            return;
        const QObjectList &siblings = w->parentWidget()->children();
        for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
            auto *other = qobject_cast<QWidget *>(siblings[i]);
            if (!other || !shownOnScreen(other) || other->objectName().startsWith(QLatin1String("qt_")) ||
                partOfAControl(other))
                continue;
            const QRect theirs = seenRect(other);
            const QRect both = mine.intersected(theirs);
            if (both.isEmpty())
                continue;
            // A control laid over a container (a button over a tab control,
            // reachable on every tab) is fine where the container shows
            // nothing of its own under it.
            if (isContainer(w) != isContainer(other)) {
                checkOver(isContainer(w) ? other : w, isContainer(w) ? w : other);
                continue;
            }
            fault(w, QStringLiteral("overlaps %1 by %2x%3 px")
                         .arg(describe(other))
                         .arg(both.width())
                         .arg(both.height()));
        }
    }

    // A tab control, a group or a plain frame or widget holding controls.
    static bool isContainer(const QWidget *w) {
        const char *type = w->metaObject()->className();
        return qobject_cast<const QTabWidget *>(w) || qobject_cast<const QGroupBox *>(w) ||
               ((!qstrcmp(type, "QWidget") || !qstrcmp(type, "QFrame")) &&
                !w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty());
    }

    // A control laid over a container covers none of the controls the
    // container shows.
    void checkOver(QWidget *control, QWidget *container) {
        const QRect over = seenRect(control);
        for (QWidget *inner : container->findChildren<QWidget *>()) {
            if (!inner->isVisibleTo(container) || inner->objectName().startsWith(QLatin1String("qt_")) ||
                isContainer(inner) || partOfAControl(inner))
                continue;
            const QRect seen = seenRect(inner);
            if (seen.isEmpty())
                continue;
            const QRect there(inner->parentWidget()->mapTo(container->parentWidget(), seen.topLeft()),
                              seen.size());
            const QRect both = over.intersected(there);
            if (!both.isEmpty())
                fault(control, QStringLiteral("covers %1 by %2x%3 px")
                                   .arg(describe(inner))
                                   .arg(both.width())
                                   .arg(both.height()));
        }
    }

    // A control that reaches past its container (or a window past its
    // screen) is cut off there.
    void checkInsideParent(QWidget *w, QWidget *window) {
        if (w == window) {
            if (w->windowHandle() && w->screen() && !w->screen()->geometry().contains(w->frameGeometry()))
                fault(w, QStringLiteral("the window (%1x%2) reaches past its screen (%3x%4)")
                             .arg(w->frameGeometry().width())
                             .arg(w->frameGeometry().height())
                             .arg(w->screen()->geometry().width())
                             .arg(w->screen()->geometry().height()));
            return;
        }
        const QWidget *p = w->parentWidget();
        // Parts of composite controls (scroll bars, viewports, tab pages,
        // a combo's line edit) are the control's own business.
        // What a scroll area shows may be larger than its view.
        if (!p || qobject_cast<const QAbstractScrollArea *>(p) || qobject_cast<const QTabWidget *>(p) ||
            qobject_cast<const QAbstractScrollArea *>(p->parentWidget()) || p->inherits("QStackedWidget") ||
            p->inherits("QComboBox") || p->inherits("QAbstractSpinBox") || w->inherits("QScrollBar") ||
            w->inherits("QTabBar"))
            return;
        // A caption without a frame (a label, a flat button) is seen where
        // its text is; a framed control as a whole.
        QRect seen = w->geometry();
        auto *label = qobject_cast<QLabel *>(w);
        auto *flat = qobject_cast<QPushButton *>(w);
        if (flat && !flat->isFlat())
            flat = nullptr;
        if ((label && label->pixmap().isNull()) || flat) {
            const QString text = label ? label->text() : flat->text();
            if (text.trimmed().isEmpty())
                return;
            const Qt::Alignment align = label ? label->alignment() : Qt::AlignCenter;
            const QSize size =
                QFontMetrics(w->font()).boundingRect(w->contentsRect(), int(align), text).size();
            seen = QStyle::alignedRect(w->layoutDirection(), align, size.boundedTo(w->contentsRect().size()),
                                       w->contentsRect())
                       .translated(w->pos());
        }
        if (!p->rect().contains(seen))
            fault(w, QStringLiteral("reaches past its container %1 (%2,%3 %4x%5 in %6x%7)")
                         .arg(describe(p))
                         .arg(seen.x())
                         .arg(seen.y())
                         .arg(seen.width())
                         .arg(seen.height())
                         .arg(p->width())
                         .arg(p->height()));
    }

    void checkLabel(QLabel *l) {
        const QString text = l->text();
        if (text.trimmed().isEmpty() || l->textFormat() == Qt::RichText || Qt::mightBeRichText(text))
            return;
        const QRect room =
            l->contentsRect().marginsRemoved(QMargins(l->margin(), l->margin(), l->margin(), l->margin()));
        const QFontMetrics fm(l->font());
        if (l->wordWrap()) {
            const QRect needed = fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text);
            if (needed.height() > room.height() || needed.width() > room.width())
                fault(l, QStringLiteral("%1 needs %2x%3 px on its lines, has %4x%5")
                             .arg(quoted(text))
                             .arg(needed.width())
                             .arg(needed.height())
                             .arg(room.width())
                             .arg(room.height()));
            return;
        }
        const QRect needed = fm.boundingRect(room, int(l->alignment()), text);
        if (needed.width() > room.width() || inkHeight(fm, text) > room.height())
            fault(l, QStringLiteral("%1 needs %2x%3 px, has %4x%5")
                         .arg(quoted(text))
                         .arg(needed.width())
                         .arg(inkHeight(fm, text))
                         .arg(room.width())
                         .arg(room.height()));
    }

    // What a text covers from its highest to its lowest glyph, on all its
    // lines: the room a caption needs so that nothing of it is cut off.
    static int inkHeight(const QFontMetrics &fm, const QString &text) {
        const QStringList lines = text.split(QLatin1Char('\n'));
        int h = 0;
        for (int i = 0; i < lines.size(); ++i)
            h += i + 1 < lines.size() ? fm.lineSpacing() : fm.tightBoundingRect(lines[i]).height();
        return h;
    }

    void checkPushButton(QPushButton *b) {
        const QString text = b->text();
        if (text.trimmed().isEmpty())
            return;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = text;
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        if (b->isFlat())
            opt.features |= QStyleOptionButton::Flat;
        const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        const QFontMetrics fm(b->font());
        int width = fm.horizontalAdvance(text);
        if (!b->icon().isNull())
            width += b->iconSize().width() + 4;
        const int height = inkHeight(fm, text);
        if (width > room.width() || height > room.height())
            fault(b, QStringLiteral("%1 needs %2x%3 px, has %4x%5")
                         .arg(quoted(text))
                         .arg(width)
                         .arg(height)
                         .arg(room.width())
                         .arg(room.height()));
    }

    void checkIndicatorButton(QAbstractButton *b) {
        if (b->text().trimmed().isEmpty())
            return;
        const QSize needed = b->sizeHint();
        if (needed.width() > b->width() || inkHeight(QFontMetrics(b->font()), b->text()) > b->height())
            fault(b, QStringLiteral("%1 needs %2 px of width, has %3x%4")
                         .arg(quoted(b->text()))
                         .arg(needed.width())
                         .arg(b->width())
                         .arg(b->height()));
    }

    void checkGroupBox(QGroupBox *g) {
        if (g->title().trimmed().isEmpty())
            return;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.lineWidth = 1;
        opt.midLineWidth = 0;
        opt.textAlignment = Qt::Alignment(g->alignment());
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        opt.features = g->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
        const QRect label =
            g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        if (label.left() < 0 || label.right() >= g->width())
            fault(g, QStringLiteral("title %1 needs %2 px, the frame is %3 px wide")
                         .arg(quoted(g->title()))
                         .arg(label.width())
                         .arg(g->width()));
    }

    void checkTabBar(QTabBar *t) {
        // Scroll arrows: the tabs do not fit side by side.
        for (QToolButton *arrow : t->findChildren<QToolButton *>())
            if (arrow->isVisible()) {
                fault(t, QStringLiteral("the tab captions need scroll arrows (%1 tabs in %2 px)")
                             .arg(t->count())
                             .arg(t->width()));
                break;
            }
        const QFontMetrics fm(t->font());
        const int space = t->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, t);
        const QWidget *holder = t->parentWidget();
        for (int i = 0; i < t->count(); ++i) {
            const QRect r = t->tabRect(i);
            const int needed = fm.horizontalAdvance(t->tabText(i)) + space;
            if (r.width() < needed || r.left() < 0 || r.right() >= t->width() ||
                (holder && t->mapTo(holder, r.topRight()).x() >= holder->width()))
                fault(t, QStringLiteral("tab %1 %2 needs %3 px, has %4")
                             .arg(i)
                             .arg(quoted(t->tabText(i)))
                             .arg(needed)
                             .arg(r.width()));
        }
    }

    void checkGrid(DataGrid *grid) {
        QHeaderView *header = grid->horizontalHeader();
        if (grid->horizontalScrollBar()->isVisible())
            fault(grid, QStringLiteral("a sideways scroll bar: columns of %1 px in %2 px")
                            .arg(header->length())
                            .arg(grid->viewport()->width()));
        else if (header->length() > grid->viewport()->width())
            fault(grid, QStringLiteral("columns of %1 px run past the grid's %2 px")
                            .arg(header->length())
                            .arg(grid->viewport()->width()));
        if (header->isHidden())
            return;
        const QFontMetrics fm(header->font());
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            const QString caption = grid->model()->headerData(c, Qt::Horizontal).toString();
            const int needed = fm.horizontalAdvance(caption) + margin;
            if (needed > header->sectionSize(c))
                fault(grid, QStringLiteral("column %1 %2 needs %3 px, has %4")
                                .arg(c)
                                .arg(quoted(caption))
                                .arg(needed)
                                .arg(header->sectionSize(c)));
        }
    }

    QString m_where;
};

// Every combination of the tabs of a window's tab controls, one tab control
// at a time: each tab page is shown and checked.
void checkEveryTab(QWidget *window, const QString &where, QStringList &faults) {
    const auto check = [&](const QString &at) {
        QCoreApplication::processEvents();
        // To look at them: TOLVAR_GRAB_DIR=<folder> keeps a picture of
        // every state checked.
        const QString grabDir = qEnvironmentVariable("TOLVAR_GRAB_DIR");
        if (!grabDir.isEmpty()) {
            static int taken = 0;
            QString file = at;
            file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
            window->grab().save(QDir(grabDir).filePath(
                QStringLiteral("%1-%2.png").arg(++taken, 3, 10, QLatin1Char('0')).arg(file)));
        }
        FitCheck c(at);
        c.check(window);
        for (const QString &f : c.faults)
            if (!faults.contains(f))
                faults << f;
    };
    check(where);
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        const int before = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabEnabled(i))
                continue;
            tabs->setCurrentIndex(i);
            check(where + QStringLiteral(", tab ") + QString::number(i) + QLatin1Char(' ') +
                  quoted(tabs->tabText(i).trimmed()));
        }
        tabs->setCurrentIndex(before);
    }
}

QWidget *lastModal() {
    const QList<QWidget *> modals = seam::testing::modalWindows();
    return modals.isEmpty() ? nullptr : modals.last();
}

FrmMain *mainWindow() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<FrmMain *>(w))
            return m;
    return nullptr;
}

QScreen *screenOf(int width, int height) {
    for (QScreen *s : QGuiApplication::screens())
        if (s->geometry().size() == QSize(width, height))
            return s;
    return nullptr;
}

// Shows the main window maximized on a screen, as the programs do.
void maximizeOn(FrmMain *main, QScreen *screen) {
    main->showNormal();
    main->windowHandle()->setScreen(screen);
    main->move(screen->geometry().topLeft());
    main->showMaximized();
    QTest::qWaitForWindowExposed(main);
    QCoreApplication::processEvents();
}

} // namespace

class TestLayoutFit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fontsResolve();
    void everyWindowFits_data();
    void everyWindowFits();
    void mainWindowOnSmallestScreen_data();
    void mainWindowOnSmallestScreen();
    void mainWindowFollowsItsSize_data();
    void mainWindowFollowsItsSize();
    void weightDisplayStaysWhereverTheWindowStands_data();
    void weightDisplayStaysWhereverTheWindowStands();
    void cleanup();

private:
    std::unique_ptr<TestFolder> m_folder;
    void openPrograms(int edition);
};

void TestLayoutFit::initTestCase() {
    installInterfaceFont();
    QCOMPARE(QGuiApplication::screens().size(), int(std::size(kScreens)) + 1);
}

void TestLayoutFit::cleanup() {
    // Windows made with a parent go with it (a combo's pop-up among them:
    // deleted ahead of its combo it would leave the combo a dangling pop-up).
    QList<QPointer<QWidget>> left;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!w->parentWidget())
            left << w;
    for (const QPointer<QWidget> &w : left)
        delete w.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    windows() = WindowRegistry{};
    m_folder.reset();
}

void TestLayoutFit::openPrograms(int edition) {
    m_folder = std::make_unique<TestFolder>(edition);
    installInterfaceFont();
    loginAdmin();
    // A supplier's details of usual lengths, so that every line that names
    // them is shown.
    {
        QSettings ini(m_folder->file(QStringLiteral("Tolvar.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Supplier/Telephone"), QStringLiteral("021-88776655"));
        ini.setValue(QStringLiteral("Supplier/Email"), QStringLiteral("support@tarazoo-sanat.ir"));
        ini.setValue(QStringLiteral("Supplier/Web"), QStringLiteral("https://www.tarazoo-sanat.ir"));
        ini.setValue(QStringLiteral("Support/Telephone"), QStringLiteral("021-88776655"));
    }
    // Lists longer than their grids, so that every grid has its vertical
    // scroll bar, with long names.
    const QString name = QStringLiteral("شركت حمل و نقل بين المللي باربران سريع السير شماره %1");
    for (int i = 1; i <= 40; ++i) {
        m_folder->exec(
            QStringLiteral("INSERT INTO TblKala (kalaname, kalaCode, Ghaymat) VALUES (?, ?, '1250000')"),
            {name.arg(i), i});
        m_folder->exec(
            QStringLiteral("INSERT INTO tblmoshtari (moshtariname, moshtaricode, Mobile) VALUES (?, ?, "
                           "9121234567)"),
            {name.arg(i), i});
        m_folder->exec(QStringLiteral("INSERT INTO tblRanande (RanandeName, RanandeCode) VALUES (?, ?)"),
                       {name.arg(i), i});
        m_folder->exec(
            QStringLiteral("INSERT INTO tblmabdamaghsad (MabdamaghsadName, MabdamaghsadCode) VALUES (?, ?)"),
            {name.arg(i), i});
        m_folder->exec(
            QStringLiteral("INSERT INTO tblkhodrotype (KhodroName, KhodroCode, TarefeTozin) VALUES (?, ?, "
                           "50000)"),
            {name.arg(i), i});
        m_folder->exec(
            QStringLiteral("INSERT INTO QrFixWeight (PelakID, EmptyWeight, EmptyDate, EmptyTime) VALUES "
                           "(?, 15250, '1403/01/05', '10:20')"),
            {edition == 1 ? 10000 + i : 1234500 + i});
        m_folder->exec(QStringLiteral("INSERT INTO tblkarbar (karbarname, password) VALUES (?, '1')"),
                       {QStringLiteral("كاربر شماره %1").arg(i)});
        m_folder->exec(
            QStringLiteral("INSERT INTO TblMain (Tarikh, Khodroid, Khodroharf, Kalaid, Moshtariid, "
                           "Karbarid, Firstw, Secendw, Compelet) VALUES (14030105, ?, 'ب', ?, ?, 1, "
                           "45250, 15250, 1)"),
            {edition == 1 ? 10000 + i : 1234500 + i, i, i});
    }
    windows() = WindowRegistry{};
    registerStationWindows();
    registerAdminWindows();
    if (edition == 1)
        registerEdition1Windows();
}

// Offscreen, the fonts must come from the same font files as on screen: the
// interface font is found by its own name, not replaced by a stand-in.
void TestLayoutFit::fontsResolve() {
    const QFont f = QApplication::font();
    QCOMPARE(f.family(), interfaceFont().family());
    QCOMPARE(f.pointSize(), interfaceFont().pointSize());
    const QFontInfo info(f);
    QVERIFY2(info.family() == f.family() && QFontDatabase::families().contains(info.family()),
             qPrintable(QStringLiteral("the interface font %1 is drawn in %2: its font package is missing")
                            .arg(f.family(), info.family())));
    const QFontInfo titr(QFont(QStringLiteral("B Titr")));
    QCOMPARE(titr.family(), QStringLiteral("Titr"));
}

void TestLayoutFit::everyWindowFits_data() {
    QTest::addColumn<int>("edition");
    QTest::addColumn<int>("screen");
    for (int edition : {3, 1})
        for (int s = 0; s < int(std::size(kScreens)); ++s)
            QTest::addRow("edition %d, %dx%d", edition, kScreens[s].width, kScreens[s].height)
                << edition << s;
}

void TestLayoutFit::everyWindowFits() {
    QFETCH(int, edition);
    QFETCH(int, screen);
    openPrograms(edition);
    QScreen *onScreen = screenOf(kScreens[screen].width, kScreens[screen].height);
    QVERIFY(onScreen);

    QStringList faults;
    const QString program = edition == 1 ? QStringLiteral("TolvarV1 ") : QStringLiteral("TolvarV3 ");
    auto checkWindow = [&](QWidget *window, const QString &name) {
        if (!window) {
            faults << program + name + QStringLiteral(": did not open");
            return;
        }
        QTest::qWaitForWindowExposed(window);
        checkEveryTab(window, program + name, faults);
    };

    // The login, at start and as the change of user.
    QVERIFY(windows().login);
    windows().login(nullptr);
    checkWindow(lastModal(), QStringLiteral("FrmLogin"));
    lastModal()->close();

    // The main window, maximized, with both captions of its weight display.
    windows().mainWindow(nullptr);
    FrmMain *main = mainWindow();
    QVERIFY(main);
    maximizeOn(main, onScreen);
    checkWindow(main, QStringLiteral("FrmMain"));
    auto *weight = main->findChild<QPushButton *>(QStringLiteral("Btn_Weight"));
    for (const QString &caption : {QStringLiteral("00000"), QStringLiteral("خطا")}) {
        weight->setText(caption);
        checkWindow(main, QStringLiteral("FrmMain, weight ") + quoted(caption));
    }

    // The windows the main window and the weighing form open.
    struct Opened {
        const char *name;
        std::function<void()> open;
    };
    const QList<Opened> opened = {
        {"FrmNew", [&] { windows().weighingForm(main); }},
        {"FrmView",
         [&] {
             if (windows().receiptView)
                 windows().receiptView(main);
         }},
        {"FrmReports", [&] { windows().reports(main); }},
        {"FrmSetting", [&] { windows().settings(main); }},
        {"FrmHelp", [&] { windows().help(main); }},
        {"FrmAbout", [&] { windows().about(main); }},
        {"FrmDefine", [&] { windows().define(main, 0); }},
    };
    for (const Opened &o : opened) {
        if (edition == 3 && QByteArray(o.name) == "FrmView")
            continue;
        const int before = seam::testing::modalWindows().size();
        o.open();
        QWidget *w = seam::testing::modalWindows().size() > before ? lastModal() : nullptr;
        checkWindow(w, QString::fromLatin1(o.name));
        if (!w)
            continue;
        if (QByteArray(o.name) == "FrmSetting") {
            // The indicator tool opens over the settings window; its live
            // test shows the link's state in a caption.
            openIndicatorTool(w);
            auto *tool = qobject_cast<FrmTestIndicator *>(lastModal());
            checkWindow(tool, QStringLiteral("FrmTestIndicator"));
            if (tool) {
                // The states of its links: an indicator answering the live
                // test (with a character that cannot be read), a capture
                // under way and a capture done.
                tool->receiveTestCharacter(QString());
                checkWindow(tool, QStringLiteral("FrmTestIndicator, indicator answering"));
                tool->receiveCaptureCharacter(QStringLiteral("+"));
                checkWindow(tool, QStringLiteral("FrmTestIndicator, capture under way"));
                for (int i = 1; i < 100; ++i)
                    tool->receiveCaptureCharacter(QStringLiteral("0"));
                checkWindow(tool, QStringLiteral("FrmTestIndicator, capture done"));
                delete tool;
            }
        }
        delete w;
    }

    // The printing pipeline's windows.
    shared().IsGhabzPrint = true;
    windows().waiting(main);
    checkWindow(lastModal(), QStringLiteral("FrmWaiting"));
    delete lastModal();
    for (QWidget *viewer :
         {static_cast<QWidget *>(new FrmGhabzPrint), static_cast<QWidget *>(new FrmTotalReport)}) {
        viewer->windowHandle() ? void() : viewer->createWinId();
        viewer->windowHandle()->setScreen(onScreen);
        viewer->showMaximized();
        checkWindow(viewer, QString::fromLatin1(viewer->metaObject()->className()));
        delete viewer;
    }

    if (!faults.isEmpty())
        QFAIL(
            qPrintable(QStringLiteral("%1 controls whose text or columns do not fit:\n").arg(faults.size()) +
                       faults.join(QLatin1Char('\n'))));
}

void TestLayoutFit::mainWindowOnSmallestScreen_data() {
    QTest::addColumn<int>("edition");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("warning");
    for (int edition : {3, 1}) {
        QTest::addRow("edition %d, 1024x768", edition) << edition << 1024 << 768 << false;
        QTest::addRow("edition %d, 800x600", edition)
            << edition << kTooSmall.width << kTooSmall.height << true;
    }
}

// The smallest screen the program is made for: maximized there, the main
// window gives no warning, and every column of the receipt list is in sight,
// with a full list too. A smaller screen is warned of, once.
void TestLayoutFit::mainWindowOnSmallestScreen() {
    QFETCH(int, edition);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, warning);
    openPrograms(edition);
    windows().mainWindow(nullptr);
    FrmMain *main = mainWindow();
    QVERIFY(main);
    maximizeOn(main, screenOf(width, height));
    QCOMPARE(main->frameGeometry().width(), width);
    auto *tabs = main->findChild<QTabWidget *>(QStringLiteral("Tab_Main"));
    tabs->setCurrentIndex(1);
    QCoreApplication::processEvents();
    int warnings = 0;
    for (const seam::Shown &m : seam::testing::shown())
        warnings += m.text.startsWith(QStringLiteral("رزولوشن"));
    QCOMPARE(warnings, warning ? 1 : 0);
    if (warning)
        return;

    auto *grid = main->findChild<DataGrid *>(QStringLiteral("Dtg_Main"));
    QVERIFY(grid->isVisible());
    QVERIFY(grid->verticalScrollBar()->isVisible()); // a list longer than the grid
    QVERIFY(!grid->horizontalScrollBar()->isVisible());
    const QRect inSight = grid->viewport()->rect();
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        const int x = grid->columnViewportPosition(c);
        const QRect column(x, 0, grid->columnWidth(c), inSight.height());
        QVERIFY2(inSight.contains(column),
                 qPrintable(QStringLiteral("column %1 %2 at %3..%4, the grid shows 0..%5")
                                .arg(c)
                                .arg(grid->columnCaption(c))
                                .arg(column.left())
                                .arg(column.right())
                                .arg(inSight.right())));
        QVERIFY2(grid->columnWidth(c) > 0, qPrintable(grid->columnCaption(c)));
    }
    // The toolbar's buttons stand clear of the weight display.
    const QRect weight = main->findChild<QWidget *>(QStringLiteral("Btn_Weight"))->geometry();
    for (const char *name :
         {"Btn_New", "Btn_Print", "Btn_View", "Btn_seting", "Btn_Help", "Btn_user", "Btn_Exit"})
        QVERIFY2(!main->findChild<QWidget *>(QLatin1String(name))->geometry().intersects(weight), name);
}

void TestLayoutFit::weightDisplayStaysWhereverTheWindowStands_data() {
    QTest::addColumn<int>("edition");
    QTest::newRow("edition 3") << 3;
    QTest::newRow("edition 1") << 1;
}

// A restored main window at the screen's left edge, then moved to the right
// and widened: its weight display stands at the same place in the window,
// clear of the toolbar.
void TestLayoutFit::weightDisplayStaysWhereverTheWindowStands() {
    QFETCH(int, edition);
    openPrograms(edition);
    QScreen *onScreen = screenOf(kScreens[2].width, kScreens[2].height);
    QVERIFY(onScreen);
    auto *main = new FrmMain;
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->winId();
    main->windowHandle()->setScreen(onScreen);
    const QPoint origin = onScreen->geometry().topLeft();
    const QRect places[] = {QRect(origin, QSize(1300, 900)),
                            QRect(origin + QPoint(446, 0), QSize(1400, 900))};
    const char *display[] = {"Btn_Weight", "Lbl_Weight", "Lbl_Kg"};
    QList<QPoint> first;
    for (const QRect &place : places) {
        main->setGeometry(place);
        main->show();
        QCoreApplication::processEvents();
        QCOMPARE(main->frameGeometry().left(), place.left());
        const QString where = QStringLiteral("window at x = %1").arg(place.left() - origin.x());
        for (int i = 0; i < 3; ++i) {
            auto *w = main->findChild<QWidget *>(QLatin1String(display[i]));
            QVERIFY2(w, display[i]);
            const QPoint at = w->mapTo(main, QPoint(0, 0));
            if (first.size() < 3)
                first << at;
            else
                QVERIFY2(at == first[i], qPrintable(QStringLiteral("%1: %2 at %3, at the screen's edge %4")
                                                        .arg(where, QLatin1String(display[i]))
                                                        .arg(at.x())
                                                        .arg(first[i].x())));
        }
        const QRect weight = main->findChild<QWidget *>(QStringLiteral("Btn_Weight"))->geometry();
        for (const char *name :
             {"Btn_New", "Btn_Print", "Btn_View", "Btn_seting", "Btn_Help", "Btn_user", "Btn_Exit"})
            QVERIFY2(!main->findChild<QWidget *>(QLatin1String(name))->geometry().intersects(weight),
                     qPrintable(where + QStringLiteral(": ") + QLatin1String(name)));
    }
}

void TestLayoutFit::mainWindowFollowsItsSize_data() {
    QTest::addColumn<int>("edition");
    QTest::addColumn<int>("screen");
    for (int edition : {3, 1})
        for (int s : {1, 2})
            QTest::addRow("edition %d, %dx%d", edition, kScreens[s].width, kScreens[s].height)
                << edition << s;
}

// However the window got its size (maximized at its first showing,
// restored to the middle of the screen, maximized again from there, resized
// by its border), the layout is that of its real size: the toolbar with its
// captions and the tab bar stay inside the window. Window systems tell a
// window that it is maximized, then its new size while it still stands at
// its old place, then its new place; the old place must not widen the
// layout.
void TestLayoutFit::mainWindowFollowsItsSize() {
    QFETCH(int, edition);
    QFETCH(int, screen);
    openPrograms(edition);
    QScreen *onScreen = screenOf(kScreens[screen].width, kScreens[screen].height);
    QVERIFY(onScreen);
    const QRect middle(onScreen->geometry().topLeft() + QPoint(445, 185), QSize(1030, 726));
    auto *main = new FrmMain;
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->setGeometry(middle);
    main->winId();
    main->windowHandle()->setScreen(onScreen);
    main->setGeometry(middle);

    const auto check = [&](const char *step) {
        QCoreApplication::processEvents();
        QCOMPARE(main->screen(), onScreen);
        const QString where = QStringLiteral("%1, %2x%3 window")
                                  .arg(QLatin1String(step))
                                  .arg(main->width())
                                  .arg(main->height());
        const QString grabDir = qEnvironmentVariable("TOLVAR_GRAB_DIR");
        if (!grabDir.isEmpty()) {
            QString file = QStringLiteral("size-edition%1-%2-%3")
                               .arg(edition)
                               .arg(kScreens[screen].width)
                               .arg(QLatin1String(step));
            file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9-]+")), QStringLiteral("_"));
            main->grab().save(QDir(grabDir).filePath(file + QStringLiteral(".png")));
        }
        // The width laid out is the window's, give or take the borders a
        // maximized window hides off the screen.
        const int laidOut =
            twips::toPixels(main->findChild<QLineEdit *>(QStringLiteral("WidthBox"))->text().toInt());
        QVERIFY2(qAbs(laidOut - main->frameGeometry().width()) <= 8,
                 qPrintable(QStringLiteral("%1: laid out for %2 px").arg(where).arg(laidOut)));
        const QRect inside = main->rect();
        int toolbar = 0;
        for (const char *name :
             {"Btn_New", "Lbl_New", "Btn_Print", "Lbl_Print", "Btn_View", "Lbl_View", "Btn_seting",
              "Lbl_Seting", "Btn_Help", "Lbl_Help", "Btn_user", "Lbl_User", "Btn_Exit", "Lbl_Exit"}) {
            auto *w = main->findChild<QWidget *>(QLatin1String(name));
            QVERIFY2(w, name);
            if (!w->isVisibleTo(main))
                continue;
            ++toolbar;
            const QRect r(w->mapTo(main, QPoint(0, 0)), w->size());
            QVERIFY2(inside.contains(r), qPrintable(QStringLiteral("%1: %2 at %3..%4, the window 0..%5")
                                                        .arg(where, QLatin1String(name))
                                                        .arg(r.left())
                                                        .arg(r.right())
                                                        .arg(inside.right())));
        }
        QVERIFY(toolbar >= 10);
        auto *tabs = main->findChild<QTabWidget *>(QStringLiteral("Tab_Main"));
        QTabBar *bar = tabs->tabBar();
        for (int i = 0; i < bar->count(); ++i) {
            const QRect r(bar->mapTo(main, bar->tabRect(i).topLeft()), bar->tabRect(i).size());
            QVERIFY2(inside.contains(r), qPrintable(QStringLiteral("%1: tab %2 at %3..%4, the window 0..%5")
                                                        .arg(where)
                                                        .arg(i)
                                                        .arg(r.left())
                                                        .arg(r.right())
                                                        .arg(inside.right())));
        }
        const QRect page(tabs->mapTo(main, QPoint(0, 0)), tabs->size());
        QVERIFY2(page.right() <= inside.right(), qPrintable(where));
    };
    // Told it is maximized before it gets its new size and place.
    const auto maximizeAsTheWindowSystemDoes = [main] {
        main->hide();
        main->setWindowState(Qt::WindowMaximized);
        main->show();
    };

    // Shown maximized as the program shows it, from where it was placed.
    main->showMaximized();
    check("maximized at its first showing");
    // Restored by the window system to the middle of the screen.
    main->showNormal();
    main->setGeometry(middle);
    check("restored");
    maximizeAsTheWindowSystemDoes();
    check("maximized again");
    // Restored and resized by its border, then maximized once more.
    main->showNormal();
    main->setGeometry(QRect(middle.topLeft(), QSize(1200, 800)));
    check("resized");
    maximizeAsTheWindowSystemDoes();
    check("maximized after a resize");
}

// The offscreen platform with the three screens side by side, before the
// application starts.
int main(int argc, char **argv) {
    QTemporaryDir dir;
    QString screens;
    int x = 0;
    for (const ScreenSize &s : {kScreens[0], kScreens[1], kScreens[2], kTooSmall}) {
        if (!screens.isEmpty())
            screens += QLatin1Char(',');
        screens +=
            QStringLiteral(R"({"name":"screen%1x%2","x":%3,"y":0,"width":%1,"height":%2,"logicalDpi":96})")
                .arg(s.width)
                .arg(s.height)
                .arg(x);
        x += s.width;
    }
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(
        QStringLiteral(R"({"synchronousWindowSystemEvents":true,"windowFrameMargins":false,"screens":[%1]})")
            .arg(screens)
            .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(config));
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    TestLayoutFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_layout_fit.moc"
