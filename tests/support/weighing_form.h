/*
 * Test helpers for the weighing form. onDay and the Today constants fix the calendar day. seed
 * writes one row into each master-data table through a TestFolder and returns their ids, and
 * addReceipt and addEmptyWeight then insert rows that point at those ids, so seed must run first.
 * Form builds an FrmNew, shows and activates it, and finds its controls by object name, ending the
 * run at once when a name is missing. lookUp types a plate into the three plate boxes and then
 * calls the form's poll slot directly instead of waiting for its timer.
 */
#pragma once
// Drives the weighing form through its named controls: a fixed day, a few
// master-data rows beside the reserved "-" rows, receipts and stored empty
// weights written straight into the data file.

#include "platform/data_combo.h"
#include "platform/seams.h"
#include "station/shared_state.h"
#include "station/weighing/frm_new.h"
#include "tests/support/fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace weighingTest {

// 1403/07/01 is 2024-09-22.
inline QDateTime onDay(int h = 10, int m = 0, int s = 0) {
    // Hours, minutes and seconds default to 10:00:00, so onDay() is mid-morning of the day that
    // Today encodes.
    return QDateTime(QDate(2024, 9, 22), QTime(h, m, s));
}
// This is the same day as onDay, in the yyyymmdd integer form that a receipt's Tarikh column
// holds. Yesterday is the day before it, the 31st of month 6, since month 6 has 31 days.
constexpr qint32 Today = 14030701;
constexpr qint32 Yesterday = 14030631;
inline QString todayText() { return QStringLiteral("1403/07/01"); }

// These are the ids of the seeded rows, zero until seed fills them. addReceipt writes them into a
// receipt's key columns.
struct Ids {
    qint64 kala = 0, kala2 = 0, moshtari = 0, ranande = 0, khodro = 0, mabda = 0, maghsad = 0;
};

// The names of the seeded rows are kept as functions so that a test compares a control's text
// against the very string that seed wrote.
inline QString goods() { return QStringLiteral("آهن آلات"); }
inline QString goods2() { return QStringLiteral("سيمان"); }
inline QString customer() { return QStringLiteral("شركت البرز"); }
inline QString driver() { return QStringLiteral("رضا كريمي"); }
inline QString truck() { return QStringLiteral("كاميون"); }
inline QString origin() { return QStringLiteral("تهران"); }
inline QString destination() { return QStringLiteral("اصفهان"); }

// Codes: goods 7 and 8, customer 5, driver 3, vehicle type 2 (fee 15000),
// places 1 and 4.
inline Ids seed(TestFolder &f) {
    Ids ids;
    // Inserts one row, then reads back the largest key of its table as the new row's id. That is
    // the new row only while keys grow with each insert and nothing else writes in between.
    auto add = [&f](const QString &sql, const QVariantList &values, const QString &table,
                    const QString &key) {
        f.exec(sql, values);
        return f.scalar(QStringLiteral("SELECT max(%1) FROM %2").arg(key, table)).toLongLong();
    };
    ids.kala = add(QStringLiteral("INSERT INTO TblKala (kalaname, kalaCode) VALUES (?, 7)"), {goods()},
                   QStringLiteral("TblKala"), QStringLiteral("kalaid"));
    ids.kala2 = add(QStringLiteral("INSERT INTO TblKala (kalaname, kalaCode) VALUES (?, 8)"), {goods2()},
                    QStringLiteral("TblKala"), QStringLiteral("kalaid"));
    ids.moshtari = add(QStringLiteral("INSERT INTO tblmoshtari (moshtariname, moshtaricode) VALUES (?, 5)"),
                       {customer()}, QStringLiteral("tblmoshtari"), QStringLiteral("moshtariid"));
    ids.ranande = add(QStringLiteral("INSERT INTO tblRanande (RanandeName, RanandeCode) VALUES (?, 3)"),
                      {driver()}, QStringLiteral("tblRanande"), QStringLiteral("Ranandeid"));
    ids.khodro =
        add(QStringLiteral(
                "INSERT INTO tblkhodrotype (KhodroName, KhodroCode, TarefeTozin) VALUES (?, 2, 15000)"),
            {truck()}, QStringLiteral("tblkhodrotype"), QStringLiteral("KhodroID"));
    // Both places go into the same table, so mabda and maghsad differ only by their code, 1 versus
    // 4.
    ids.mabda =
        add(QStringLiteral("INSERT INTO tblmabdamaghsad (MabdamaghsadName, MabdamaghsadCode) VALUES (?, 1)"),
            {origin()}, QStringLiteral("tblmabdamaghsad"), QStringLiteral("Mabdamaghsadid"));
    ids.maghsad =
        add(QStringLiteral("INSERT INTO tblmabdamaghsad (MabdamaghsadName, MabdamaghsadCode) VALUES (?, 4)"),
            {destination()}, QStringLiteral("tblmabdamaghsad"), QStringLiteral("Mabdamaghsadid"));
    return ids;
}

// The defaults give a receipt on Today with a first weight only, secendw and compelet both 0. A
// test sets just the fields it cares about.
struct Receipt {
    qint32 tarikh = Today;
    // The plate is one seven-digit number. Form::lookUp's default parts 12, 345 and 67 type these
    // same digits.
    double plate = 1234567;
    QString harf = QStringLiteral("ب");
    double firstw = 12340;
    QString datefw = QStringLiteral("1403/07/01");
    QString timefw = QStringLiteral("08:15:00");
    qint32 secendw = 0;
    qint32 compelet = 0;
};

// Writes a receipt naming the seeded rows; returns its id.
inline qint64 addReceipt(TestFolder &f, const Ids &ids, const Receipt &r) {
    // Karbarid is fixed at 1 and Tarefe at 15000, the fee that seed gave the vehicle type. Datesw
    // and Timesw are written as empty strings, not null.
    f.exec(
        QStringLiteral("INSERT INTO TblMain (Tarikh, Khodroid, Khodroharf, Kalaid, Moshtariid, Ranandeid, "
                       "Khodrotypeid, Mabdaid, Maghsadid, Karbarid, Tarefe, Firstw, Datefw, Timefw, Secendw, "
                       "Datesw, Timesw, Compelet) VALUES (?,?,?,?,?,?,?,?,?,1,15000,?,?,?,?,'','',?)"),
        {r.tarikh, r.plate, r.harf, ids.kala, ids.moshtari, ids.ranande, ids.khodro, ids.mabda, ids.maghsad,
         r.firstw, r.datefw, r.timefw, r.secendw, r.compelet});
    // The id is read back as max(id), so it names the newest receipt only while ids increase.
    return f.scalar(QStringLiteral("SELECT max(id) FROM TblMain")).toLongLong();
}

// Stores an empty weight for a plate. The plate is bound as a number, in the same form as
// Receipt::plate.
inline void addEmptyWeight(TestFolder &f, double plate, double weight, const QString &date,
                           const QString &time) {
    f.exec(QStringLiteral(
               "INSERT INTO QrFixWeight (PelakID, EmptyWeight, EmptyDate, EmptyTime) VALUES (?,?,?,?)"),
           {plate, weight, date, time});
}

// The form, shown and active, so that the focus moves as for an operator.
class Form {
public:
    // The window is shown and activated because QTest key clicks and focus moves need an active
    // window. A failure to activate only warns, so a later focus check is the one that fails.
    Form() : m_form(std::make_unique<FrmNew>()) {
        m_form->show();
        m_form->activateWindow();
        if (!QTest::qWaitForWindowActive(m_form.get()))
            qWarning("the weighing form did not become active");
    }
    FrmNew *operator->() const { return m_form.get(); }
    FrmNew *get() const { return m_form.get(); }

    // Looks up a child by object name and type. qFatal ends the whole run, not just one test, so a
    // renamed control is reported at once.
    template <class T = QWidget> T *find(const QString &name) const {
        T *w = m_form->findChild<T *>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    QLineEdit *box(const QString &name) const { return find<QLineEdit>(name); }
    DataCombo *list(const QString &name) const { return find<DataCombo>(name); }
    QPushButton *button(const QString &name) const { return find<QPushButton>(name); }
    QTimer *timer(const QString &name) const { return find<QTimer>(name); }
    // Returns empty when no widget has focus, for example after the window lost activation.
    QString focusName() const {
        QWidget *w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }

    // Types the seven digits as the operator does.
    void typePlate(const QString &two, const QString &three, const QString &region) const {
        // Each part goes to its own box through keyClicks, which can type Latin digits only.
        QTest::keyClicks(box(QStringLiteral("Txt_Pelak")), two);
        QTest::keyClicks(box(QStringLiteral("Txt_Pelak_3")), three);
        QTest::keyClicks(box(QStringLiteral("Txt_Pelak_iran")), region);
    }
    // Types the plate and lets the poll tick once.
    void lookUp(const QString &two = QStringLiteral("12"), const QString &three = QStringLiteral("345"),
                const QString &region = QStringLiteral("67")) const {
        typePlate(two, three, region);
        // Calls the timer slot directly so the lookup runs exactly once, without waiting for the
        // form's timer.
        m_form->onTimer2();
    }

private:
    // The form is owned here, so it is destroyed together with the helper at the end of a test.
    std::unique_ptr<FrmNew> m_form;
};

} // namespace weighingTest
