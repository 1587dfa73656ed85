#include "platform/data_combo.h"

#include "platform/data_control.h"
#include "platform/int_range.h"
#include "platform/persian_names.h"

#include <QAbstractListModel>
#include <QLineEdit>
#include <QListView>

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

// The rows of a pick list as the widget shows them: the list field of each
// row of what was read, taken when shown. A hundred thousand names are not
// copied into the widget one by one.
class NameListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setRows(SharedNameRows rows, int listColumn, int boundColumn) {
        beginResetModel();
        m_rows = std::move(rows);
        m_list = listColumn;
        m_bound = boundColumn;
        endResetModel();
    }
    const SharedNameRows &rows() const { return m_rows; }
    int size() const { return m_rows && m_list >= 0 ? int(m_rows->count()) : 0; }
    QString text(int row) const {
        return row >= 0 && row < size() ? valueText(m_rows->cell(row, m_list)) : QString();
    }
    QString bound(int row) const {
        return row >= 0 && row < size() && m_bound >= 0 ? valueText(m_rows->cell(row, m_bound)) : QString();
    }
    int rowOfText(const QString &text) const { return size() ? m_rows->rowOfText(m_list, text, valueText) : -1; }
    // The row whose bound column is `key`: looked for once per code typed or
    // row handed over, so a pass over the numbers as they are kept, not an
    // index of every key made and kept beside the rows.
    int rowOfKey(qint64 key) const {
        const int n = m_bound >= 0 ? size() : 0;
        for (int r = 0; r < n; ++r)
            if (m_rows->number(r, m_bound) == key && !m_rows->cell(r, m_bound).isNull())
                return r;
        return -1;
    }
    std::optional<qint64> key(int row) const {
        if (row < 0 || row >= size() || m_bound < 0)
            return std::nullopt;
        return storedInt64(m_rows->cell(row, m_bound));
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : size();
    }
    QVariant data(const QModelIndex &index, int role) const override {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return text(index.row());
        return QVariant();
    }

private:
    SharedNameRows m_rows;
    int m_list = -1;
    int m_bound = -1;
};

QString DataCombo::textAt(int row) const { return m_model->text(row); }

int DataCombo::rowOfText(const QString &text) const
{
    // The row of exactly that text first; else the first row whose text is
    // the same name typed with the other yeh or kaf.
    return m_model->rowOfText(text);
}

DataCombo::DataCombo(const QString &name, Style style, QWidget *parent) : QComboBox(parent)
{
    setObjectName(name);
    setLayoutDirection(Qt::RightToLeft);
    m_model = new NameListModel(this);
    setModel(m_model);
    // Every row of the drop-down is one line of text: the view need not
    // measure a hundred thousand of them to place them.
    if (auto *list = qobject_cast<QListView *>(view()))
        list->setUniformItemSizes(true);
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
    return textAt(m_chosen);
}

QString DataCombo::boundText() const { return m_model->bound(m_chosen); }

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
    SharedNameRows rows;
    int listCol = -1, boundCol = -1;
    const auto columnOf = [](const QStringList &names, const QString &field) {
        for (int i = 0; i < names.size(); ++i)
            if (names[i].compare(field, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    if (m_source && m_source->isOpen()) {
        Recordset &rs = m_source->recordset();
        rows = rs.sharedNames();
        if (rows) {
            // A name list: the rows as read, shared with the other lists.
            listCol = columnOf(rows->columns, m_listField);
            boundCol = columnOf(rows->columns, m_boundColumn);
        } else {
            const QStringList names = rs.fieldNames();
            const int list = columnOf(names, m_listField), bound = columnOf(names, m_boundColumn);
            auto own = std::make_shared<NameRows>();
            if (list >= 0) {
                listCol = 0;
                boundCol = bound >= 0 ? 1 : -1;
                own->columns << m_listField;
                if (bound >= 0)
                    own->columns << m_boundColumn;
                const long n = rs.recordCount();
                own->reserve(n);
                QVariant row[2];
                for (long r = 0; r < n; ++r) {
                    row[0] = rs.value(r, list);
                    if (bound >= 0)
                        row[1] = rs.value(r, bound);
                    own->appendRow(row);
                }
            }
            rows = std::move(own);
        }
    }
    m_loading = true;
    // The same rows read again (the file unchanged) stay in the widget.
    if (!rows || rows != m_model->rows())
        m_model->setRows(std::move(rows), listCol, boundCol);
    m_loading = false;
}

bool DataCombo::chooseKey(qint64 key, const std::optional<QString> &text)
{
    const int row = m_model->rowOfKey(key);
    if (row < 0 || (text && textAt(row) != *text))
        return false;
    const QString shown = textAt(row);
    m_loading = true;
    setCurrentIndex(row);
    if (isEditable() && currentText() != shown)
        setEditText(shown);
    m_chosen = row;
    m_loading = false;
    if (shown != m_lastText) {
        m_lastText = shown;
        emit changed();
    }
    return true;
}

void DataCombo::refresh()
{
    const QString shown = text();
    const SharedNameRows before = m_model->rows();
    const int chosen = m_chosen;
    const std::optional<qint64> chosenKey = m_model->key(chosen);
    reload();
    m_loading = true;
    // The row chosen stays chosen while the rows read again hold it under
    // the text shown: of two rows of one name, the one chosen by its code or
    // picked in the list is not traded for the first of them.
    int i = -1;
    if (chosen >= 0 && m_model->rows() == before)
        i = textAt(chosen) == shown ? chosen : -1;
    else if (chosenKey)
        i = m_model->rowOfKey(*chosenKey);
    if (i >= 0 && textAt(i) != shown)
        i = -1;
    if (i < 0)
        i = rowOfText(shown);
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
    const bool keepPicked = !m_settingText && current >= 0 && textAt(current) == text;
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
