#include "platform/data_grid.h"

#include "platform/data_control.h"
#include "platform/twips.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QLocale>

QString formatGridValue(const QVariant &value, const QString &format)
{
    if (value.isNull())
        return QString();
    if (format == QLatin1String("#,##0")) {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok)
            return value.toString();
        // Round half away from zero, as the format does.
        const qint64 whole = qRound64(d);
        QString digits = QString::number(qAbs(whole));
        for (int i = digits.size() - 3; i > 0; i -= 3)
            digits.insert(i, QLatin1Char(','));
        return whole < 0 ? QLatin1Char('-') + digits : digits;
    }
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        if (d == static_cast<double>(static_cast<qint64>(d)))
            return QString::number(static_cast<qint64>(d));
    }
    return value.toString();
}

class DataGridModel : public QAbstractTableModel {
public:
    struct Column {
        QString caption, field, format;
        int sourceColumn = -1;
    };
    QPointer<DataControl> source;
    QVector<Column> columns;

    void bindColumns()
    {
        QStringList names;
        if (source && source->isOpen()) {
            try {
                names = source->recordset().fieldNames();
            } catch (const DataError &) {
            }
        }
        for (Column &c : columns) {
            c.sourceColumn = -1;
            for (int i = 0; i < names.size(); ++i)
                if (names[i].compare(c.field, Qt::CaseInsensitive) == 0) {
                    c.sourceColumn = i;
                    break;
                }
        }
    }
    void reset()
    {
        beginResetModel();
        bindColumns();
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        if (parent.isValid() || !source || !source->isOpen())
            return 0;
        try {
            return static_cast<int>(source->recordset().recordCount());
        } catch (const DataError &) {
            return 0;
        }
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : columns.size(); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || !source)
            return {};
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        if (role != Qt::DisplayRole)
            return {};
        const Column &c = columns[index.column()];
        if (c.sourceColumn < 0)
            return {};
        try {
            return formatGridValue(source->recordset().value(index.row(), c.sourceColumn), c.format);
        } catch (const DataError &) {
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section < columns.size())
            return columns[section].caption;
        return QAbstractTableModel::headerData(section, o, role);
    }
};

DataGrid::DataGrid(const QString &name, QWidget *parent) : QTableView(parent), m_model(new DataGridModel)
{
    setObjectName(name);
    setLayoutDirection(Qt::RightToLeft);
    m_model->setParent(this);
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(22);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &DataGrid::onCurrentRow);
}

DataGrid::~DataGrid() = default;

void DataGrid::setDataSource(DataControl *source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    m_model->source = source;
    if (source) {
        connect(source, &DataControl::refreshed, this, &DataGrid::refresh);
        connect(source, &DataControl::rowChanged, this, [this] { refresh(); });
        connect(source, &DataControl::currentChanged, this, &DataGrid::onSourceMoved);
    }
    refresh();
}

void DataGrid::addColumn(const QString &caption, const QString &field, const QString &format)
{
    m_model->columns.append({caption, field, format, -1});
    m_model->reset();
}

int DataGrid::columnCountBound() const { return m_model->columns.size(); }
QString DataGrid::columnField(int column) const { return m_model->columns.value(column).field; }
QString DataGrid::columnCaption(int column) const { return m_model->columns.value(column).caption; }

QString DataGrid::cellText(int row, int column) const
{
    return m_model->data(m_model->index(row, column), Qt::DisplayRole).toString();
}

void DataGrid::setColumnWidthTwips(int column, int t) { setColumnWidth(column, twips::toPixels(t)); }

int DataGrid::columnWidthTwips(int column) const { return twips::fromPixels(columnWidth(column)); }

void DataGrid::refresh()
{
    QVector<int> widths;
    for (int i = 0; i < m_model->columns.size(); ++i)
        widths << columnWidth(i);
    m_syncing = true;
    m_model->reset();
    for (int i = 0; i < widths.size(); ++i)
        setColumnWidth(i, widths[i]);
    if (m_source && m_source->isOpen() && m_source->recordset().position() >= 0)
        showCurrentRow(static_cast<int>(m_source->recordset().position()));
    m_syncing = false;
}

void DataGrid::onCurrentRow(const QModelIndex &current)
{
    if (m_syncing || !m_source || !current.isValid())
        return;
    m_syncing = true;
    try {
        m_source->recordset().move(current.row());
    } catch (const DataError &) {
    }
    m_syncing = false;
}

void DataGrid::showCurrentRow(int row)
{
    // Not selectRow(): right to left, it picks the column under the left edge
    // of the viewport, which is no column when the columns are narrower than
    // the grid, and then selects nothing.
    if (row < 0 || row >= m_model->rowCount() || m_model->columnCount() == 0) {
        selectionModel()->clear();
        return;
    }
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    selectionModel()->setCurrentIndex(m_model->index(row, column),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void DataGrid::onSourceMoved(long row)
{
    if (m_syncing)
        return;
    m_syncing = true;
    showCurrentRow(static_cast<int>(row));
    m_syncing = false;
}
