#include "platform/data_grid.h"

#include "platform/data_control.h"
#include "platform/int_range.h"
#include "platform/twips.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCache>
#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QtMath>
#include <limits>

#include <numeric>

namespace {
// Narrower than any column a window gives.
constexpr int kMinimumColumnWidth = 8;
} // namespace

QString formatGridValue(const QVariant &value, const QString &format)
{
    if (value.isNull())
        return QString();
    if (format == QLatin1String("#,##0")) {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok)
            return value.toString();
        // Round half away from zero, as the format does; a number beyond
        // the integers has no grouped form and shows as it is.
        const std::optional<qint64> rounded = roundedInt64(d);
        if (!rounded || *rounded == std::numeric_limits<qint64>::min())
            return QString::number(d, 'g', 15);
        const qint64 whole = *rounded;
        QString digits = QString::number(qAbs(whole));
        for (int i = digits.size() - 3; i > 0; i -= 3)
            digits.insert(i, QLatin1Char(','));
        return whole < 0 ? QLatin1Char('-') + digits : digits;
    }
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        if (const std::optional<qint64> whole = wholeInt64(d))
            return QString::number(*whole);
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
    // The views read the rows anew. throughEmpty first shows them no rows:
    // the row header keeps an item per row and shrinks item by item, while
    // it drops all of them at once and makes only the new ones.
    void reset(bool throughEmpty = false) {
        if (throughEmpty) {
            beginResetModel();
            empty = true;
            endResetModel();
            empty = false;
        }
        beginResetModel();
        bindColumns();
        endResetModel();
    }
    bool empty = false; // no rows for the moment, while reset() goes through none
    int rowCount(const QModelIndex &parent = {}) const override
    {
        if (parent.isValid() || empty || !source || !source->isOpen())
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
        // The rows' selectors carry no numbers: numbered, they grow as wide
        // as the count of rows (seven digits for a million receipts) and push
        // the last column out of sight.
        if (o == Qt::Vertical && role == Qt::DisplayRole)
            return QString();
        return QAbstractTableModel::headerData(section, o, role);
    }
};

// Paints the cells as the standard delegate does, with the text of each
// cell shaped once: a list shows the same names, dates and numbers again at
// every scroll, search and refresh, and shaping Persian text anew for every
// cell of every paint costs more than all the rest of painting the list. A
// cell the cache cannot stand for (elided, on more than one line, with an
// icon, a check box or the focus frame) is painted the standard way.
class DataGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        const auto plain = QStyleOptionViewItem::HasDisplay;
        const auto other = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration;
        const bool wrap = opt.features & QStyleOptionViewItem::WrapText;
        if (opt.text.isEmpty() || !(opt.features & plain) || (opt.features & other) ||
            (opt.state & QStyle::State_HasFocus)) {
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
            return;
        }
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        // The text's place: the whole cell, or the text's own size within it.
        QRect textRect = opt.rect;
        if (!opt.showDecorationSelected) {
            const Shaped *measured =
                shaped(opt, wrap ? opt.rect.width() - 2 * margin : QFIXED_MAX, wrap, true);
            const QSize size(qCeil(measured->natural) + 2 * margin, qCeil(measured->height));
            textRect = QStyle::alignedRect(opt.direction, opt.displayAlignment,
                                           size.boundedTo(opt.rect.size()), opt.rect);
        }
        textRect.adjust(margin, 0, -margin, 0);
        const Shaped *text = shaped(opt, textRect.width(), wrap);
        if (text->natural > textRect.width()) {
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
            return;
        }
        // Panel, selection and all but the text, as the style draws them.
        opt.text.clear();
        opt.features &= ~plain;
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled)  ? QPalette::Disabled
                                           : !(opt.state & QStyle::State_Active) ? QPalette::Inactive
                                                                                 : QPalette::Normal;
        painter->save();
        painter->setPen(opt.palette.color(
            group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
        const QRect layoutRect = QStyle::alignedRect(
            Qt::LayoutDirectionAuto, opt.displayAlignment & Qt::AlignVertical_Mask, text->bounds, textRect);
        text->layout.draw(painter, QPointF(textRect.x(), layoutRect.top()));
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // A number reads left to right, a sign in front ("-12,340"), in the
        // right-to-left list too.
        static const QRegularExpression number(QStringLiteral("^-?[0-9][0-9,.]*$"));
        if (number.match(option->text).hasMatch())
            option->direction = Qt::LeftToRight;
    }

private:
    struct Shaped {
        QTextLayout layout;
        qreal natural = 0; // the width of the text on its line
        qreal height = 0;
        QSize bounds; // the layout's bounding size, rounded
    };
    static constexpr int QFIXED_MAX = (INT_MAX / 256);

    // The text of a cell laid out in lines of a width, wrapped at words or
    // not, from the cache. A measure is laid out as the style measures a text
    // for its size, otherwise as it draws it.
    const Shaped *shaped(const QStyleOptionViewItem &opt, int lineWidth, bool wrap,
                         bool measure = false) const {
        const QString key = opt.text + QChar(0) + QString::number(lineWidth) + QChar(wrap ? 'w' : 'm') +
                            QChar(measure ? 's' : 'd') + QString::number(int(opt.direction)) + QChar(0) +
                            QString::number(int(opt.displayAlignment)) + QChar(0) + opt.font.key();
        if (const Shaped *s = m_cache.object(key))
            return s;
        auto *s = new Shaped;
        QTextOption option;
        if (measure) {
            option.setWrapMode(QTextOption::WordWrap);
        } else {
            option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
            option.setTextDirection(opt.direction);
            option.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
        }
        s->layout.setText(opt.text);
        s->layout.setFont(opt.font);
        s->layout.setTextOption(option);
        s->layout.setCacheEnabled(true);
        s->layout.beginLayout();
        for (QTextLine line = s->layout.createLine(); line.isValid(); line = s->layout.createLine()) {
            line.setLineWidth(lineWidth);
            line.setPosition(QPointF(0, s->height));
            s->height += line.height();
            s->natural = qMax(s->natural, line.naturalTextWidth());
        }
        s->layout.endLayout();
        s->bounds = s->layout.boundingRect().size().toSize();
        // More than one line (wrapped, or a line break in the text) is not
        // this delegate's to draw: marked as too wide, it goes the standard
        // way.
        if (s->layout.lineCount() != 1 && !measure)
            s->natural = qreal(QFIXED_MAX);
        m_cache.insert(key, s);
        return s;
    }

    // Shaped texts kept: a few screens of a list, in all its columns.
    mutable QCache<QString, Shaped> m_cache{2048};
};

// The grid's vertical scroll bar, painted again only when it would look
// different. A search in a list of two million receipts changes the bar's
// range at every key while its slider stays the smallest one at the top:
// painting the bar anew, and what lies under it, cost as much as painting
// the rows.
class GridScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void sliderChange(SliderChange change) override {
        if (change != SliderOrientationChange && isVisible() && look() == m_painted)
            return;
        QScrollBar::sliderChange(change);
    }
    void paintEvent(QPaintEvent *event) override {
        m_painted = look();
        QScrollBar::paintEvent(event);
    }

private:
    // What the bar's look follows from its range and value.
    struct Look {
        bool known = false;
        QRect slider;
        bool empty = false, atMinimum = false, atMaximum = false;
        bool operator==(const Look &o) const {
            return known && o.known && slider == o.slider && empty == o.empty && atMinimum == o.atMinimum &&
                   atMaximum == o.atMaximum;
        }
    };
    Look look() const {
        QStyleOptionSlider option;
        initStyleOption(&option);
        Look l;
        l.known = true;
        l.slider = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
        l.empty = minimum() == maximum();
        l.atMinimum = value() == minimum();
        l.atMaximum = value() == maximum();
        return l;
    }
    Look m_painted;
};

DataGrid::DataGrid(const QString &name, QWidget *parent) : QTableView(parent), m_model(new DataGridModel)
{
    setObjectName(name);
    setLayoutDirection(Qt::RightToLeft);
    m_model->setParent(this);
    setModel(m_model);
    auto *bar = new GridScrollBar(Qt::Vertical, this);
    setVerticalScrollBar(bar);
    // The view listened to the bar it was made with.
    connect(bar, &QScrollBar::actionTriggered, this, &DataGrid::verticalScrollbarAction);
    connect(bar, &QScrollBar::valueChanged, this, &DataGrid::verticalScrollbarValueChanged);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(22);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumWidth(16);
    // The header's own minimum is the widest glyph of its font plus margins
    // (about 90 px), which would hold narrow columns above the widths their
    // windows give them and push the last ones out of sight.
    horizontalHeader()->setMinimumSectionSize(kMinimumColumnWidth);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &DataGrid::onSectionResized);
    setItemDelegate(new DataGridDelegate(this));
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

void DataGrid::setColumnWidthTwips(int column, int t)
{
    if (column < 0)
        return;
    if (m_widths.size() <= column)
        m_widths.resize(column + 1, -1);
    m_widths[column] = qMax(kMinimumColumnWidth, twips::toPixels(t));
    fitColumns();
}

void DataGrid::setColumnsWithinGrid(bool within)
{
    m_within = within;
    setHorizontalScrollBarPolicy(within ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    fitColumns();
}

void DataGrid::fitColumns()
{
    const int n = m_model->columns.size();
    QVector<int> widths(n);
    for (int i = 0; i < n; ++i)
        widths[i] = i < m_widths.size() && m_widths[i] >= 0 ? m_widths[i] : columnWidth(i);
    // Only a shown grid knows the room of its viewport.
    if (m_within && isVisible() && n > 0) {
        int excess = std::accumulate(widths.begin(), widths.end(), 0) - viewport()->width();
        // The last column first, down to half its width: the first columns
        // keep their places under the captions that may stand above them.
        if (excess > 0) {
            const int take = qMin(excess, widths[n - 1] - qMax(kMinimumColumnWidth, widths[n - 1] / 2));
            if (take > 0) {
                widths[n - 1] -= take;
                excess -= take;
            }
        }
        // Then every column in proportion.
        if (excess > 0) {
            const int total = std::accumulate(widths.begin(), widths.end(), 0);
            int left = excess;
            for (int i = 0; i < n && left > 0; ++i) {
                const int share = i == n - 1 ? left : int(qint64(excess) * widths[i] / qMax(1, total)) + 1;
                const int cut = qMin(share, qMax(0, widths[i] - kMinimumColumnWidth));
                widths[i] -= cut;
                left -= cut;
            }
        }
    }
    m_fitting = true;
    for (int i = 0; i < n; ++i)
        if (columnWidth(i) != widths[i])
            setColumnWidth(i, widths[i]);
    m_fitting = false;
}

void DataGrid::onSectionResized(int column, int, int newSize)
{
    // A column the operator drags to another width keeps it as its own.
    if (m_fitting || m_syncing || column >= m_widths.size() || m_widths[column] < 0)
        return;
    m_widths[column] = newSize;
    fitColumns();
}

bool DataGrid::viewportEvent(QEvent *event)
{
    const bool result = QTableView::viewportEvent(event);
    // The viewport narrows when the vertical scroll bar appears.
    if (event->type() == QEvent::Resize && m_within && !m_fitting)
        fitColumns();
    return result;
}

void DataGrid::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    fitColumns();
}

int DataGrid::columnWidthTwips(int column) const { return twips::fromPixels(columnWidth(column)); }

void DataGrid::refresh()
{
    QVector<int> widths;
    for (int i = 0; i < m_model->columns.size(); ++i)
        widths << columnWidth(i);
    m_syncing = true;
    // From a list of two million receipts to a search's few thousand, the
    // row header would let go of its items one by one: emptied first, it
    // costs what the new list has, not what the old one had.
    m_model->reset(m_model->rowCount() < verticalHeader()->count() / 2);
    for (int i = 0; i < widths.size(); ++i)
        setColumnWidth(i, widths[i]);
    fitColumns();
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
