#pragma once
// A pick list fed by a data control: it shows the list field of the rows and
// returns the bound column of the chosen row. Editable (typing a row's text
// chooses it) or pick-only. Starts empty with no row chosen.

#include "platform/name_list.h"

#include <QComboBox>
#include <QPointer>
#include <QVariant>

#include <optional>

class DataControl;
class NameListModel;

class DataCombo : public QComboBox {
    Q_OBJECT
public:
    enum Style { Editable, PickOnly };
    explicit DataCombo(const QString &name, Style style, QWidget *parent = nullptr);

    void setRowSource(DataControl *source);
    void setListField(const QString &field) { m_listField = field; }
    void setBoundColumn(const QString &field) { m_boundColumn = field; }

    // The shown text; setting it chooses the first row of that text (of the
    // same name typed with the other yeh or kaf when no row has exactly that
    // text), any other text leaves no row chosen.
    QString text() const;
    void setText(const QString &text);
    // The bound column of the chosen row as text; "" when none is chosen.
    QString boundText() const;
    // Chooses the row whose bound column is `key`, and shows its text, when
    // the rows as read hold it (with the text `text`, when one is given);
    // false, and nothing changed, when they do not. Rows of one name are
    // told apart by their keys here, which a text set cannot do.
    bool chooseKey(qint64 key, const std::optional<QString> &text = std::nullopt);
    // Re-reads the rows of the row source (already refreshed); the shown
    // text stays and chooses again: the row chosen before when the rows
    // read again still hold it under that text, else the first row of it.
    void refresh();

signals:
    // The shown text changed, by the user or by the program.
    void changed();

private:
    void onSourceRefreshed();
    void reload();
    int rowOfText(const QString &text) const;
    QString textAt(int row) const;
    void onEditText(const QString &text);
    void onIndex(int index);

    QPointer<DataControl> m_source;
    QString m_listField;
    QString m_boundColumn;
    // The rows shown: those of the row source as read, shared with every
    // list of the same name list.
    NameListModel *m_model;
    int m_chosen = -1;
    bool m_loading = false;
    bool m_settingText = false;
    QString m_lastText;
};
