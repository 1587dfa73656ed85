/*
 * Builds a fixed-size borderless help window centred on the primary screen, with a white boxed
 * panel holding one large bold button per entry of kPages and a close button. Buttons are placed
 * top to bottom in twips in kPages order. Each click opens that entry's file under the program
 * folder's Help folder through seam::openPage. The close button shares the bottom row with the
 * last page button.
 */
#include "admin/about_help/frm_help.h"

#include "platform/program_folder.h"
#include "platform/seams.h"
#include "platform/twips.h"

#include <QFrame>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include <iterator>

namespace {
using twips::place;

// One help button: its objectName, its caption as UTF-8 text, and its file name under Help/.
struct Page {
    const char *button;
    const char *caption;
    const char *file;
};
// Top to bottom; the last one shares its row with the close button.
const Page kPages[] = {
    {"XPButton1", " راهنماي انجام تنظيمات نرم افزار", "Setting.htm"},
    {"XPButton5", "راهنماي تنظيمات نمايشگر باسكول", "AddIndicator.htm"},
    {"XPButton2", "       راهنماي ثبت جديد و ويرايش قبض        ", "NewGhabz.htm"},
    {"XPButton3", "راهنماي تعاريف نام كالا ، مشتري و توزين خالي بار", "Define.htm"},
    {"XPButton4", "               راهنماي گزارش گيري از نرم افزار ", "Reports.htm"},
    {"XPButton6", "راهنماي خريد نرم افزار از سايت", "BuySoft.htm"},
};

constexpr int kWidth = 8790, kHeight = 6840; // twips
// Rows start kRowStep apart, so 150 twips separate buttons that are kRowHeight tall.
constexpr int kMargin = 300, kRowHeight = 900, kRowStep = 1050, kExitWidth = 2340, kGap = 150;
} // namespace

FrmHelp::FrmHelp(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmHelp"));
    setWindowTitle(QStringLiteral("فرم راهنما"));
    // No border and no task bar entry: a tool window owned by the caller.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setLayoutDirection(Qt::RightToLeft);
    setFixedSize(twips::toPixels(kWidth), twips::toPixels(kHeight));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(rect());
    Panel1->setFrameShape(QFrame::Box);
    Panel1->setAutoFillBackground(true);
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(white);

    QFont large = font();
    large.setPointSizeF(large.pointSizeF() * 1.3);
    large.setBold(true);
    const int fullWidth = kWidth - 2 * kMargin;
    int top = kMargin;
    for (const Page &p : kPages) {
        auto *b = new QPushButton(QString::fromUtf8(p.caption), Panel1);
        b->setObjectName(QLatin1String(p.button));
        b->setFont(large);
        // Compared by address, which works because the loop walks kPages itself. With six pages
        // the sixth is last: it starts at 300 + 2340 + 150 = 2790 and is 8190 - 2340 - 150 = 5700
        // twips wide.
        const bool lastRow = &p == &kPages[std::size(kPages) - 1];
        if (lastRow)
            place(b, kMargin + kExitWidth + kGap, top, fullWidth - kExitWidth - kGap, kRowHeight);
        else
            place(b, kMargin, top, fullWidth, kRowHeight);
        const QString file = QString::fromUtf8(p.file);
        connect(b, &QPushButton::clicked, this, [this, file] { onPage(file); });
        // top stays put after the last row, so Btn_exit below lands on that row at 300 + 5 * 1050
        // = 5550.
        if (!lastRow)
            top += kRowStep;
    }
    Btn_exit = new QPushButton(QStringLiteral("خـــــروج"), Panel1);
    Btn_exit->setObjectName(QStringLiteral("Btn_exit"));
    Btn_exit->setFont(large);
    place(Btn_exit, kMargin, top, kExitWidth, kRowHeight);
    connect(Btn_exit, &QPushButton::clicked, this, &FrmHelp::onExit);
}

void FrmHelp::onPage(const QString &file) {
    seam::openPage(programFolder::file(QStringLiteral("Help/") + file));
}

void FrmHelp::onExit() { close(); }
