#pragma once
// The grid control: every table of the system, shown or hidden. Cells hold text; rows and
// columns count from 0; the first rows and columns up to the fixed counts are headings. The data
// lives in the control; its table views are made only when the grid is first shown, so a hidden
// grid costs nothing but its cells. Sizes are in twips.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class GridModel;
class GridBody;

// The updatable result a grid in bound mode shows and edits: its fields (the heading row) and
// records (the rows below it). A cell the user edits is written at once; afterwards the grid
// shows the record as the source reads it back, whether the write went through or not.
class GridSource {
  public:
    virtual ~GridSource() = default;
    virtual QStringList Fields() const = 0;
    virtual int RecordCount() const = 0;
    virtual QStringList RecordTexts(int record) const = 0;
    // Writes one field of one record. nullopt when written; otherwise the reason the write was
    // refused (the database's text), the record then unchanged.
    virtual std::optional<QString> Write(int record, int field, const QString& text) = 0;
};

class Grid : public QWidget {
    Q_OBJECT
  public:
    enum Align { flexAlignLeftCenter = 1, flexAlignCenterCenter = 4, flexAlignRightCenter = 7 };
    enum SelMode { flexSelectionFree = 0, flexSelectionByRow = 1, flexSelectionListBox = 3 };
    enum DataType { flexDTDate = 7, flexDTString = 8, flexDTStringC = 30, flexDTStringW = 31 };
    enum SaveKind { flexFileCommaText = 3, flexFileTabText = 4 };

    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    // ---- size
    int Rows() const { return static_cast<int>(m_cells.size()); }
    void setRows(int n);
    int Cols() const { return m_cols; }
    void setCols(int n);
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int n);
    int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int n);

    // ---- current cell
    int Row() const { return m_row; }
    void setRow(int r);
    int Col() const { return m_col; }
    void setCol(int c);
    QString Text() const;
    void setText(const QString& s);
    void Select(int row, int col);
    // The cell under the mouse at the last click (-1 before any): a click on a heading row leaves
    // the current cell where it was, so handlers that must tell heading clicks apart read these.
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }

    // ---- cells (reading or writing a row or column that does not exist is a run-time error)
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& s);
    // Adds a row from one text split at the column separator; missing fields stay empty, extra
    // ones are dropped. index -1 appends.
    void AddItem(const QString& item, int index = -1);
    // The same with the cells already split (a cell may hold the separator).
    void AddItemCells(QStringList cells, int index = -1);
    // Removes the given row, or the current one for -1.
    void RemoveItem(int index = -1);
    // Empties every cell.
    void Clear();
    // Headings separated by "|" ("^" centres, "<" left, ">" right): sets the column count and row 0.
    void setFormatString(const QString& fmt);
    QString FormatString() const { return m_format; }

    // ---- layout
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    bool ColHidden(int col) const;
    void setColHidden(int col, bool hidden);
    // Fits the widths of columns col1..col2 to their contents (every row, headings included).
    void AutoSize(int col1, int col2 = -1);
    // Widens columns col1..col2 where the cells of one row need more room; never narrows one.
    // After an AutoSize of these columns, when only this row's cells have changed since and none
    // of them has narrowed, the widths are those an AutoSize would give now.
    void WidenToFit(int row, int col1, int col2 = -1);
    double FontSize() const;
    void setFontSize(double points);
    int ColAlignment(int col) const;
    void setColAlignment(int col, int align);
    int FixedAlignment(int col) const;
    void setFixedAlignment(int col, int align);

    // ---- selection and drawing
    int SelectionMode() const { return m_selMode; }
    void setSelectionMode(int mode);
    bool IsSelected(int row) const;
    void setIsSelected(int row, bool on);
    // The selected rows that are not fixed, in the grid's order (top to bottom).
    std::vector<int> SelectedRows() const;
    // The top visible row of the scrolling part. Setting it scrolls that row to the top, as far
    // as the grid can scroll; a hidden grid keeps it for when it is shown.
    int TopRow() const;
    void setTopRow(int row);

    // ---- sums
    // The sum of column col over rows row1..row2 (either order, both included), counting only
    // the cells that hold a number (CellNumber); the others add nothing. add, when given, makes
    // each addition (a caller summing amounts adds them its own exact way).
    double ColSum(int col, int row1, int row2, double (*add)(double, double) = nullptr) const;
    // The number a cell holds when its whole text, blanks aside, is one, written as every figure
    // is (NumberEnd: an optional sign, digits, an optional fraction, an optional exponent,
    // "1.05E+06"), its whole part grouped in threes by "," or not grouped. One beyond a double's
    // range ("1e400"), or the text of an infinite value or of no number ("inf", "nan", an older
    // runtime's "1.#INF", "-1.#IND", "1.#QNAN"), is the run-time error Overflow (RunError 6), in
    // ColSum too, as is a sum that leaves the range.
    static std::optional<double> CellNumber(const QString& text);
    bool Redraw() const { return m_redraw; }
    void setRedraw(bool on);

    // ---- column kinds and row values
    int ColDataType(int col) const;
    void setColDataType(int col, int type);
    QString ColFormat(int col) const;
    void setColFormat(int col, const QString& fmt);
    int RowData(int row) const;
    void setRowData(int row, int value);
    // Two characters: column separator, row separator (Tab and CR unless set).
    QString ClipSeparators() const { return QString(m_colSep) + m_rowSep; }
    void setClipSeparators(const QString& seps);

    // Saves the rows that are not fixed as comma (3) or Tab (4) separated CP950 text, CR LF line
    // ends; a file of that name is replaced. Throws RunError when the file cannot be written.
    void SaveGrid(const QString& fileName, int kind = flexFileCommaText) const;
    // The bytes SaveGrid writes, built in one buffer.
    QByteArray SaveBytes(int kind = flexFileCommaText) const;

    QString Tag;

    // Whether the user may type into the cells that are not fixed (off unless set).
    bool Editable() const { return m_editable; }
    void setEditable(bool on);

    // ---- bound mode
    // Binds the grid to a source: one heading row of its fields, a row per record, and every
    // edit the user makes in a cell written to the source at once (a refusal shows its text in
    // a warning box). nullptr unbinds: the rows stay as they are, no longer written anywhere.
    void setDataSource(std::shared_ptr<GridSource> source);
    GridSource* DataSource() const { return m_source.get(); }

    // The cells of one row (for loops that read whole rows).
    const QStringList& rowCells(int row) const;

  signals:
    void Click();
    void DblClick();
    void KeyDown(int& keyCode, int shift);
    void KeyPress(int& keyAscii);
    // After the user has edited a cell (in bound mode: after its write).
    void CellEdit(int row, int col);

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    friend class GridModel;
    struct ColInfo {
        int width = -1;
        bool hidden = false;
        int align = 0;       // 0: general (text left, numbers right)
        int fixedAlign = 0;  // 0: as the column
        int dataType = 0;
        QString format;
    };
    struct RowInfo {
        int height = -1;
        int data = 0;
        bool selected = false;
    };
    int defaultRowHeight() const;
    bool fitColumns(int& first, int& last) const;
    std::vector<qreal> widestTexts(int first, int last, int rowBegin, int rowEnd) const;
    void checkRow(int row) const;
    void checkCol(int col) const;
    ColInfo& colInfo(int col);
    const ColInfo* colInfoOrNull(int col) const;
    void changed();  // contents or shape changed: refresh the views when drawing is on
    void ensureViews();
    void syncViews();
    void applyTopRow();
    void userEdit(int row, int col, const QString& text);
    void loadRecord(int row);

    std::vector<QStringList> m_cells;
    std::vector<RowInfo> m_rowInfo;
    std::vector<ColInfo> m_colInfo;
    int m_cols = 2;
    int m_fixedRows = 1;
    int m_fixedCols = 0;
    int m_row = -1;
    int m_col = 0;
    int m_mouseRow = -1;
    int m_mouseCol = -1;
    int m_topRow = -1;  // the top visible row asked for or scrolled to (-1: the first)
    int m_selMode = flexSelectionFree;
    bool m_editable = false;
    bool m_redraw = true;
    bool m_pending = false;
    QChar m_colSep = '\t';
    QChar m_rowSep = '\r';
    QString m_format;
    QStringList m_empty;

    // views (made on first show)
    GridModel* m_headModel = nullptr;
    GridModel* m_bodyModel = nullptr;
    GridBody* m_headView = nullptr;
    GridBody* m_bodyView = nullptr;
    bool m_syncingSelection = false;
    std::shared_ptr<GridSource> m_source;
};

}  // namespace platform
