#include "platform/data_combo.h"

#include "platform/data_control.h"
#include "platform/int_range.h"
#include "platform/persian_names.h"

#include <QLineEdit>

namespace {
QString valueText(const QVariant &v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (const std::optional<qint64> whole = wholeInt64(d))
            return QString::number(*whole);
    }
    return v.toString();
}
} // namespace

int DataCombo::rowOfText(const QString &text) const
{
    // The row of exactly that text first; else the first row whose text is
    // the same name typed with the other yeh or kaf.
    const int exact = m_texts.indexOf(text);
    if (exact >= 0 || text.isEmpty())
        return exact;
    for (int i = 0; i < m_texts.size(); ++i)
        if (samePersianName(m_texts[i], text))
            return i;
    return -1;
}

DataCombo::DataCombo(const QString &name, Style style, QWidget *parent) : QComboBox(parent)
{
    setObjectName(name);
    setLayoutDirection(Qt::RightToLeft);
    if (style == Editable) {
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
        setCompleter(nullptr);
        connect(this, &QComboBox::editTextChanged, this, &DataCombo::onEditText);
    }
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, &DataCombo::onIndex);
}

void DataCombo::setRowSource(DataControl *source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source)
        connect(m_source, &DataControl::refreshed, this, &DataCombo::onSourceRefreshed);
}

void DataCombo::onSourceRefreshed()
{
    // A refresh that failed (the file busy past its wait, a table gone)
    // leaves its source closed: the list keeps the rows it showed and its
    // choice, rather than being emptied under the operator.
    if (!m_source || !m_source->isOpen())
        return;
    // A slot must not let a failure through to the data control's signal.
    // The rows that cannot be read now (the file busy, failing or replaced)
    // leave the list as it was; the next refresh reads them again.
    try {
        refresh();
    } catch (const DataError &e) {
        qWarning("pick list %s: rows not read: %s", qPrintable(objectName()), e.what());
    }
}

QString DataCombo::text() const
{
    if (isEditable())
        return currentText();
    return m_chosen >= 0 && m_chosen < m_texts.size() ? m_texts[m_chosen] : QString();
}

QString DataCombo::boundText() const { return m_chosen >= 0 ? m_bound.value(m_chosen) : QString(); }

void DataCombo::setText(const QString &text)
{
    const int i = rowOfText(text);
    if (isEditable()) {
        if (currentText() == text) {
            // The same text again still chooses the first row of that text.
            m_chosen = i;
            return;
        }
        // A text set by the program chooses the first row of that text, even
        // when the user had picked a later row of the same text.
        m_settingText = true;
        setEditText(text);
        m_settingText = false;
    } else {
        setCurrentIndex(i);
    }
}

void DataCombo::reload()
{
    // The rows are read aside and swapped in only when all of them were
    // read: a failure part way leaves the list, its items and its choice
    // as they were.
    QStringList texts, bound;
    if (m_source && m_source->isOpen()) {
        Recordset &rs = m_source->recordset();
        const QStringList names = rs.fieldNames();
        int listCol = -1, boundCol = -1;
        for (int i = 0; i < names.size(); ++i) {
            if (names[i].compare(m_listField, Qt::CaseInsensitive) == 0 && listCol < 0)
                listCol = i;
            if (names[i].compare(m_boundColumn, Qt::CaseInsensitive) == 0 && boundCol < 0)
                boundCol = i;
        }
        if (listCol >= 0) {
            const long n = rs.recordCount();
            for (long r = 0; r < n; ++r) {
                texts << valueText(rs.value(r, listCol));
                bound << (boundCol >= 0 ? valueText(rs.value(r, boundCol)) : QString());
            }
        }
    }
    m_texts.swap(texts);
    m_bound.swap(bound);
    m_loading = true;
    clear();
    addItems(m_texts);
    m_loading = false;
}

void DataCombo::refresh()
{
    const QString shown = text();
    reload();
    m_loading = true;
    const int i = rowOfText(shown);
    setCurrentIndex(i);
    if (isEditable())
        setEditText(shown);
    m_chosen = i;
    m_loading = false;
    // A pick-only list cannot show a text whose row is gone: its text becomes
    // empty, which is a change like any other.
    const QString now = text();
    if (now != m_lastText) {
        m_lastText = now;
        emit changed();
    }
}

void DataCombo::onEditText(const QString &text)
{
    if (m_loading)
        return;
    // A row picked from the list keeps its own index, even when an earlier
    // row has the same text.
    const int current = currentIndex();
    const bool keepPicked = !m_settingText && current >= 0 && m_texts.value(current) == text;
    m_chosen = keepPicked ? current : rowOfText(text);
    if (text != m_lastText) {
        m_lastText = text;
        emit changed();
    }
}

void DataCombo::onIndex(int index)
{
    if (m_loading)
        return;
    m_chosen = index;
    const QString shown = text();
    if (shown != m_lastText) {
        m_lastText = shown;
        emit changed();
    }
}
