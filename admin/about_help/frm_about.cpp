#include "admin/about_help/frm_about.h"

#include "platform/install_settings.h"
#include "platform/program_folder.h"
#include "platform/seams.h"
#include "platform/twips.h"

#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

namespace {
using twips::place;

QLabel *label(const QString &name, const QString &text, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignLeading | Qt::AlignVCenter); // the right edge, right to left
    l->setWordWrap(true);
    return l;
}

// The web address is a setting of the installation: only a web page of the
// http or https scheme is ever handed on, never a file, a program or any
// other text.
QString webPage(const QString &address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty())
        return QString();
    return url.toString(QUrl::FullyEncoded);
}

// A value written left to right (a telephone number, an address, a date)
// inside a right-to-left line keeps its own order.
QString leftToRight(const QString &value) { return QChar(0x2066) + value + QChar(0x2069); }

constexpr int kWidth = 10215, kHeight = 6855; // twips
} // namespace

FrmAbout::FrmAbout(QWidget *parent) : QWidget(parent) {
    const InstallSettings settings = InstallSettings::load();
    m_web = settings.supplierWeb;

    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(settings.supplierName);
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

    Lbl_Title = label(QStringLiteral("Lbl_Title"), settings.supplierName, Panel1);
    Lbl_Title->setAlignment(Qt::AlignCenter);
    Lbl_Title->setFont(QFont(QStringLiteral("B Titr"), 20, QFont::Bold));
    place(Lbl_Title, 300, 200, kWidth - 600, 800);

    // The logo: a picture file named by the settings, inside the program
    // folder unless the name is a full path. No picture when it cannot be
    // read.
    Img_Logo = new QLabel(Panel1);
    Img_Logo->setObjectName(QStringLiteral("Img_Logo"));
    Img_Logo->setAlignment(Qt::AlignCenter);
    place(Img_Logo, 300, 1200, 3000, 3000);
    if (!settings.supplierLogo.isEmpty()) {
        const QString path = QDir::isAbsolutePath(settings.supplierLogo)
                                 ? settings.supplierLogo
                                 : programFolder::file(settings.supplierLogo);
        const QPixmap logo(path);
        if (!logo.isNull())
            Img_Logo->setPixmap(logo.scaled(Img_Logo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }

    const int textLeft = 3500, textWidth = kWidth - 300 - textLeft, h = 450;
    Lbl_Tel = label(QStringLiteral("Lbl_Tel"),
                    QStringLiteral("تلفن : ") + leftToRight(settings.supplierTelephone), Panel1);
    Lbl_Email = label(QStringLiteral("Lbl_Email"),
                      QStringLiteral("پست الکترونيک : ") + leftToRight(settings.supplierEmail), Panel1);
    Lbl_WebTitle = label(QStringLiteral("Lbl_WebTitle"), QStringLiteral("وب سايت :"), Panel1);
    XPButton3 = new QPushButton(m_web, Panel1);
    XPButton3->setObjectName(QStringLiteral("XPButton3"));
    XPButton3->setToolTip(QStringLiteral("براي مشاهده وب سايت ما اينجا كليك كنيد"));
    XPButton3->setLayoutDirection(Qt::LeftToRight);
    Lbl_Comments =
        label(QStringLiteral("Lbl_Comments"),
              QStringLiteral("نظرات ، پيشنهادات و گزارش خطاهاي نرم افزار را از راه هاي بالا براي ما "
                             "بفرستيد ."),
              Panel1);
    Lbl_LastEdit =
        label(QStringLiteral("Lbl_LastEdit"),
              QStringLiteral("تاريخ آخرين ويرايش نرم افزار : ") + leftToRight(settings.lastEditDate), Panel1);

    // A way of reaching the supplier that the installation leaves empty is
    // left out, and the invitation to use them with the last one; the lines
    // that stay close up from the top.
    const bool tel = !settings.supplierTelephone.trimmed().isEmpty();
    const bool email = !settings.supplierEmail.trimmed().isEmpty();
    const bool web = !m_web.trimmed().isEmpty();
    int top = 1200;
    auto line = [&](bool shown, std::initializer_list<QWidget *> parts, int height, int step) {
        for (QWidget *w : parts) {
            w->setVisible(shown);
            w->move(w->x(), twips::toPixels(top));
            w->resize(w->width(), twips::toPixels(height));
        }
        if (shown)
            top += step;
    };
    place(Lbl_Tel, textLeft, 0, textWidth, h);
    place(Lbl_Email, textLeft, 0, textWidth, h);
    place(Lbl_WebTitle, kWidth - 300 - 1500, 0, 1500, h);
    place(XPButton3, textLeft, 0, textWidth - 1600, h);
    place(Lbl_Comments, textLeft, 0, textWidth, 800);
    place(Lbl_LastEdit, textLeft, 0, textWidth, h);
    line(tel, {Lbl_Tel}, h, 550);
    line(email, {Lbl_Email}, h, 550);
    line(web, {Lbl_WebTitle, XPButton3}, h, 600);
    line(tel || email || web, {Lbl_Comments}, 800, 900);
    line(true, {Lbl_LastEdit}, h, 550);

    Btn_exit = new QPushButton(QStringLiteral("خـــــروج"), Panel1);
    Btn_exit->setObjectName(QStringLiteral("Btn_exit"));
    place(Btn_exit, 300, kHeight - 300 - 600, 2000, 600);

    connect(XPButton3, &QPushButton::clicked, this, &FrmAbout::onWeb);
    connect(Btn_exit, &QPushButton::clicked, this, &FrmAbout::onExit);
}

void FrmAbout::onWeb() {
    const QString page = webPage(m_web);
    if (!page.isEmpty())
        seam::openPage(page);
}

void FrmAbout::onExit() { close(); }
