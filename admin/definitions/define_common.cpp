#include "admin/definitions/define_common.h"

#include "platform/seams.h"
#include "platform/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace define {

QString title() { return QStringLiteral("توجه"); }

void place(QWidget *w, int left, int top, int width, int height) {
    w->setGeometry(twips::toPixels(left), twips::toPixels(top), twips::toPixels(width),
                   twips::toPixels(height));
}

QLabel *label(const QString &text, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QPushButton *button(const QString &name, const QString &text, QWidget *parent) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

QLineEdit *box(const QString &name, int maxLength, QWidget *parent) {
    auto *b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setMaxLength(maxLength);
    b->setEnabled(false);
    return b;
}

void showDataFailure(QWidget *parent) {
    seam::message(parent, QStringLiteral("خطايي در اتصال به بانك اطلاعات صورت گرفته است "),
                  QStringLiteral("خطا"), seam::Icon::Critical);
}

bool isWholeNumber(const QString &text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace define
