#pragma once
// A table view of a data control's record set. Rows are read from the record
// set on demand, so a list of a million receipts costs only what is shown.
// Selecting a row moves the record set's current row.

#include <QPointer>
#include <QTableView>

class DataControl;
class DataGridModel;

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(const QString &name, QWidget *parent = nullptr);
    ~DataGrid() override;

    void setDataSource(DataControl *source);
    // A column bound to a field, with its caption and an optional number
    // format ("#,##0": thousands separated by commas, no decimals).
    void addColumn(const QString &caption, const QString &field, const QString &format = {});
    int columnCountBound() const;
    QString columnField(int column) const;
    QString columnCaption(int column) const;
    // The text a cell shows (tests and the layout read it).
    QString cellText(int row, int column) const;
    // A column's width as its window gives it. The grid shows it so wide
    // unless the columns are kept within the grid (below).
    void setColumnWidthTwips(int column, int twips);
    int columnWidthTwips(int column) const;
    // For columns sized to fill the grid: whenever they would not fit beside
    // each other (a vertical scroll bar took its room, the grid narrowed),
    // they give up the difference, the last column first, so that all of
    // them stay in sight and no sideways scroll bar appears. They return to
    // their widths when there is room again.
    void setColumnsWithinGrid(bool within);
    // Re-reads the rows after the data control was refreshed.
    void refresh();

protected:
    bool viewportEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fitColumns();
    void onSectionResized(int column, int oldSize, int newSize);
    void onCurrentRow(const QModelIndex &current);
    void onSourceMoved(long row);
    void showCurrentRow(int row);

    DataGridModel *m_model;
    QPointer<DataControl> m_source;
    bool m_syncing = false;
    bool m_within = false;
    bool m_fitting = false;
    QVector<int> m_widths; // in pixels, as given; -1: none given
};

// The number format of the grids and reports: "#,##0" writes the whole
// number with commas between thousands; no format writes the value as it is.
QString formatGridValue(const QVariant &value, const QString &format);
