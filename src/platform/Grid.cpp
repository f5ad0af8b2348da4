#include "platform/Grid.h"

#include <QAbstractTableModel>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "platform/AnsiCodec.h"
#include "platform/CommaText.h"
#include "platform/DecimalText.h"
#include "platform/ErrInfo.h"
#include "platform/TextWidths.h"
#include "platform/Twips.h"
#include "platform/Ui.h"
#include "platform/VbKeys.h"
#include "platform/WholeFile.h"

namespace platform {
namespace {
constexpr int kDefaultColWidth = 960;  // twips
constexpr int kDefaultRowHeight = 300;

[[noreturn]] void subscriptError() {
    throw RunError(381, QStringLiteral("Subscript out of range"));
}

Qt::Alignment qtAlign(int code) {
    switch (code) {
        case Grid::flexAlignCenterCenter:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case Grid::flexAlignRightCenter:
            return Qt::AlignRight | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
}  // namespace

// The table views read the grid's cells through this model: the heading part holds the fixed
// rows (frozen above), the body part the others.
class GridModel : public QAbstractTableModel {
  public:
    GridModel(Grid* g, bool head) : QAbstractTableModel(g), m_grid(g), m_head(head) {}
    int offset() const { return m_head ? 0 : m_grid->m_fixedRows; }
    int rowCount(const QModelIndex& = {}) const override {
        return m_head ? m_grid->m_fixedRows : std::max(0, m_grid->Rows() - m_grid->m_fixedRows);
    }
    int columnCount(const QModelIndex& = {}) const override { return m_grid->m_cols; }
    QVariant data(const QModelIndex& idx, int role) const override {
        const int r = idx.row() + offset(), c = idx.column();
        if (r < 0 || r >= m_grid->Rows() || c < 0 || c >= m_grid->m_cols) return {};
        const bool fixed = m_head || c < m_grid->m_fixedCols;
        switch (role) {
            case Qt::DisplayRole:
            case Qt::EditRole: {
                const QStringList& row = m_grid->m_cells[r];
                return c < row.size() ? row[c] : QString();
            }
            case Qt::TextAlignmentRole: {
                const Grid::ColInfo* ci = m_grid->colInfoOrNull(c);
                int a = ci ? ci->align : 0;
                if (fixed && ci && ci->fixedAlign) a = ci->fixedAlign;
                return QVariant::fromValue(qtAlign(a));
            }
            case Qt::BackgroundRole:
                if (fixed) return m_grid->palette().color(QPalette::Button);
                return {};
            case Qt::ForegroundRole:
                if (fixed) return m_grid->palette().color(QPalette::ButtonText);
                return {};
            default:
                return {};
        }
    }
    Qt::ItemFlags flags(const QModelIndex& idx) const override {
        if (!idx.isValid()) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (m_grid->m_editable && !m_head && idx.column() >= m_grid->m_fixedCols) f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex& idx, const QVariant& value, int role) override {
        if (role != Qt::EditRole || !(flags(idx) & Qt::ItemIsEditable)) return false;
        const int r = idx.row() + offset();
        if (r >= m_grid->Rows()) return false;
        m_grid->userEdit(r, idx.column(), value.toString());
        return true;
    }
    void reset() {
        beginResetModel();
        endResetModel();
    }

  private:
    Grid* m_grid;
    bool m_head;
};

class GridBody : public QTableView {
  public:
    using QTableView::QTableView;
};

Grid::Grid(QWidget* parent) : QWidget(parent) {
    m_cells.resize(1);
    m_rowInfo.resize(1);
    m_cells[0] = QStringList(m_cols, QString());
}

Grid::~Grid() = default;

void Grid::checkRow(int row) const {
    if (row < 0 || row >= Rows()) subscriptError();
}

void Grid::checkCol(int col) const {
    if (col < 0 || col >= m_cols) subscriptError();
}

Grid::ColInfo& Grid::colInfo(int col) {
    checkCol(col);
    if (static_cast<int>(m_colInfo.size()) <= col) m_colInfo.resize(col + 1);
    return m_colInfo[col];
}

const Grid::ColInfo* Grid::colInfoOrNull(int col) const {
    return col >= 0 && col < static_cast<int>(m_colInfo.size()) ? &m_colInfo[col] : nullptr;
}

void Grid::setRows(int n) {
    n = std::max(0, n);
    const int old = Rows();
    m_cells.resize(n);
    m_rowInfo.resize(n);
    for (int r = old; r < n; ++r) m_cells[r] = QStringList(m_cols, QString());
    if (m_fixedRows > n) m_fixedRows = n;
    if (m_topRow >= n) m_topRow = -1;
    if (m_row >= n) m_row = n - 1;
    if (m_row < m_fixedRows) m_row = n > m_fixedRows ? m_fixedRows : -1;
    changed();
}

void Grid::setCols(int n) {
    n = std::max(0, n);
    if (n == m_cols) return;
    for (QStringList& row : m_cells) {
        if (row.size() > n)
            row.erase(row.begin() + n, row.end());
        else
            while (row.size() < n) row.append(QString());
    }
    m_cols = n;
    if (static_cast<int>(m_colInfo.size()) > n) m_colInfo.resize(n);
    if (m_fixedCols > n) m_fixedCols = n;
    if (m_col >= n) m_col = n - 1;
    changed();
}

void Grid::setFixedRows(int n) {
    n = std::max(0, n);
    if (n > Rows()) setRows(n);
    m_fixedRows = n;
    if (m_row < m_fixedRows) m_row = Rows() > m_fixedRows ? m_fixedRows : -1;
    changed();
}

void Grid::setFixedCols(int n) {
    n = std::max(0, n);
    if (n > m_cols) setCols(n);
    m_fixedCols = n;
    changed();
}

void Grid::setRow(int r) {
    checkRow(r);
    m_row = r;
    if (m_bodyView && r >= m_fixedRows)
        m_bodyView->setCurrentIndex(m_bodyModel->index(r - m_fixedRows, std::max(0, m_col)));
}

void Grid::setCol(int c) {
    checkCol(c);
    m_col = c;
}

QString Grid::Text() const {
    return TextMatrix(m_row, m_col);
}
void Grid::setText(const QString& s) {
    setTextMatrix(m_row, m_col, s);
}

void Grid::Select(int row, int col) {
    setCol(col);
    setRow(row);
}

QString Grid::TextMatrix(int row, int col) const {
    checkRow(row);
    checkCol(col);
    const QStringList& r = m_cells[row];
    return col < r.size() ? r[col] : QString();
}

void Grid::setTextMatrix(int row, int col, const QString& s) {
    checkRow(row);
    checkCol(col);
    m_cells[row][col] = s;
    changed();
}

void Grid::AddItem(const QString& item, int index) {
    AddItemCells(item.split(m_colSep), index);
}

void Grid::AddItemCells(QStringList cells, int index) {
    if (index < -1 || index > Rows()) subscriptError();
    if (cells.size() > m_cols) cells.erase(cells.begin() + m_cols, cells.end());
    while (cells.size() < m_cols) cells.append(QString());
    // A cell equal to the one above it shares that cell's text: a long list that repeats a value
    // down a column (a date, a register, a store) holds it once.
    const int at = index < 0 ? Rows() : index;
    if (at > 0) {
        const QStringList& above = m_cells[static_cast<size_t>(at - 1)];
        const qsizetype n = std::min(cells.size(), above.size());
        for (qsizetype c = 0; c < n; ++c)
            if (!cells[c].isEmpty() && cells[c] == above[c]) cells[c] = above[c];
    }
    if (index < 0 || index == Rows()) {
        m_cells.push_back(std::move(cells));
        m_rowInfo.push_back({});
    } else {
        m_cells.insert(m_cells.begin() + index, std::move(cells));
        m_rowInfo.insert(m_rowInfo.begin() + index, RowInfo{});
        if (m_row >= index) ++m_row;
    }
    if (m_row < m_fixedRows && Rows() > m_fixedRows) m_row = m_fixedRows;
    changed();
}

void Grid::RemoveItem(int index) {
    if (index < 0) index = m_row;
    checkRow(index);
    m_cells.erase(m_cells.begin() + index);
    m_rowInfo.erase(m_rowInfo.begin() + index);
    if (index < m_fixedRows) --m_fixedRows;
    if (m_topRow >= Rows()) m_topRow = -1;
    if (m_row >= Rows()) m_row = Rows() - 1;
    if (m_row < m_fixedRows) m_row = Rows() > m_fixedRows ? m_fixedRows : -1;
    changed();
}

void Grid::Clear() {
    for (QStringList& row : m_cells)
        for (QString& c : row) c.clear();
    changed();
}

void Grid::setFormatString(const QString& fmt) {
    m_format = fmt;
    QString cols = fmt.section(';', 0, 0);
    const QStringList parts = cols.split('|');
    setCols(static_cast<int>(parts.size()));
    if (Rows() < 1) setRows(1);
    for (int c = 0; c < static_cast<int>(parts.size()); ++c) {
        QString h = parts[c];
        int align = 0;
        if (h.startsWith('^'))
            align = flexAlignCenterCenter;
        else if (h.startsWith('<'))
            align = flexAlignLeftCenter;
        else if (h.startsWith('>'))
            align = flexAlignRightCenter;
        if (align) h.remove(0, 1);
        colInfo(c).align = align;
        m_cells[0][c] = h;
    }
    changed();
}

int Grid::ColWidth(int col) const {
    checkCol(col);
    const ColInfo* ci = colInfoOrNull(col);
    return ci && ci->width >= 0 ? ci->width : kDefaultColWidth;
}

void Grid::setColWidth(int col, int twips) {
    colInfo(col).width = std::max(0, twips);
    changed();
}

// A row that was given no height fits the grid's font (at least 300 twips), so a heading row of
// a large font is not cut.
int Grid::defaultRowHeight() const {
    const int fontRow = static_cast<int>(pxToTwips(QFontMetrics(font()).height() + 6));
    return std::max(kDefaultRowHeight, fontRow);
}

int Grid::RowHeight(int row) const {
    checkRow(row);
    return m_rowInfo[row].height >= 0 ? m_rowInfo[row].height : defaultRowHeight();
}

void Grid::setRowHeight(int row, int twips) {
    checkRow(row);
    m_rowInfo[row].height = std::max(0, twips);
    changed();
}

bool Grid::ColHidden(int col) const {
    checkCol(col);
    const ColInfo* ci = colInfoOrNull(col);
    return ci && ci->hidden;
}

void Grid::setColHidden(int col, bool hidden) {
    colInfo(col).hidden = hidden;
    changed();
}

namespace {
// Characters whose advance does not depend on their neighbours in the texts of the grids
// (Latin, general punctuation and symbols, CJK, full-width forms): a text made of them alone is
// as wide as the sum of its characters' advances, give or take kerning, which only narrows.
bool measuredAlone(char16_t u) {
    return (u >= 0x20 && u < 0x300) || (u >= 0x2000 && u < 0x2C00) || (u >= 0x2E80 && u < 0xA000) ||
           (u >= 0xF900 && u < 0xFB00) || (u >= 0xFF00 && u < 0xFFF0);
}

// The widths of the grids' fonts, kept from one fitting to the next: a page that fits several
// small lists one after another measures each character of a font once, not once a list. A few
// fonts are in use at a time; more than that starts the table afresh.
TextWidths& gridWidths(const QFont& font) {
    constexpr qsizetype kFontsKept = 16;
    thread_local std::unordered_map<QString, std::unique_ptr<TextWidths>> kept;
    const QString key = font.key();
    auto it = kept.find(key);
    if (it == kept.end()) {
        if (static_cast<qsizetype>(kept.size()) >= kFontsKept) kept.clear();
        it = kept.emplace(key, std::make_unique<TextWidths>(font, measuredAlone)).first;
    }
    return *it->second;
}

// The width in twips of a column whose widest text is px pixels wide.
int fittedWidth(qreal px) {
    return static_cast<int>(pxToTwips(static_cast<int>(std::ceil(px)) + 10));
}
}  // namespace

// The widths of the widest texts of columns first..last in rows [rowBegin, rowEnd), in pixels.
// Each character's advance is measured once per font; a text of other characters (combining
// marks, scripts that join, surrogate pairs, controls) is measured whole, once per distinct text.
std::vector<qreal> Grid::widestTexts(int first, int last, int rowBegin, int rowEnd) const {
    TextWidths& widths = gridWidths(font());
    std::vector<qreal> widest(static_cast<size_t>(last - first + 1), 0.0);
    // Row by row, so the texts are read in the order they lie in memory.
    for (int r = rowBegin; r < rowEnd; ++r) {
        const QStringList& row = m_cells[static_cast<size_t>(r)];
        const int end = std::min(last, static_cast<int>(row.size()) - 1);
        for (int c = first; c <= end; ++c) {
            const QString& t = row[c];
            if (t.isEmpty()) continue;
            qreal& w = widest[static_cast<size_t>(c - first)];
            w = std::max(w, widths.width(t));
        }
    }
    return widest;
}

// Columns first..last (last < 0: first alone) cut to the grid's; false when none is left.
bool Grid::fitColumns(int& first, int& last) const {
    if (last < 0) last = first;
    first = std::max(0, first);
    last = std::min(last, m_cols - 1);
    return first <= last;
}

void Grid::AutoSize(int first, int last) {
    if (!fitColumns(first, last)) return;
    const std::vector<qreal> widest = widestTexts(first, last, 0, Rows());
    for (int c = first; c <= last; ++c)
        colInfo(c).width = fittedWidth(widest[static_cast<size_t>(c - first)]);
    changed();
}

// The width a column takes grows with its widest text, so the widest of the fitted widths is the
// fitted width of the widest text: widening to one row after a fit of the others gives the fit of
// them all, at the cost of that row alone.
void Grid::WidenToFit(int row, int first, int last) {
    checkRow(row);
    if (!fitColumns(first, last)) return;
    const std::vector<qreal> widest = widestTexts(first, last, row, row + 1);
    bool widened = false;
    for (int c = first; c <= last; ++c) {
        const int w = fittedWidth(widest[static_cast<size_t>(c - first)]);
        if (w <= ColWidth(c)) continue;
        colInfo(c).width = w;
        widened = true;
    }
    if (widened) changed();
}

double Grid::FontSize() const {
    return font().pointSizeF();
}

void Grid::setFontSize(double points) {
    if (points <= 0) return;
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
    if (m_headView) m_headView->setFont(f);
    if (m_bodyView) m_bodyView->setFont(f);
    changed();
}

int Grid::ColAlignment(int col) const {
    checkCol(col);
    const ColInfo* ci = colInfoOrNull(col);
    return ci ? ci->align : 0;
}

void Grid::setColAlignment(int col, int align) {
    colInfo(col).align = align;
    changed();
}

int Grid::FixedAlignment(int col) const {
    checkCol(col);
    const ColInfo* ci = colInfoOrNull(col);
    return ci ? ci->fixedAlign : 0;
}

void Grid::setFixedAlignment(int col, int align) {
    colInfo(col).fixedAlign = align;
    changed();
}

void Grid::setSelectionMode(int mode) {
    m_selMode = mode;
    changed();
}

void Grid::setEditable(bool on) {
    m_editable = on;
    changed();
}

void Grid::setDataSource(std::shared_ptr<GridSource> source) {
    m_source = std::move(source);
    if (!m_source) return;
    const QStringList fields = m_source->Fields();
    const bool redraw = m_redraw;
    m_redraw = false;
    setRows(1);
    setFixedRows(1);
    setCols(static_cast<int>(fields.size()));
    m_cells[0] = fields;
    const int n = m_source->RecordCount();
    for (int i = 0; i < n; ++i) AddItemCells(m_source->RecordTexts(i));
    m_redraw = redraw;
    changed();
}

void Grid::loadRecord(int row) {
    QStringList cells = m_source->RecordTexts(row - m_fixedRows);
    while (cells.size() < m_cols) cells << QString();
    m_cells[row] = cells.mid(0, m_cols);
    changed();
}

// A cell the user typed: written at once in bound mode, the record read back either way; a
// refused write shows its reason.
void Grid::userEdit(int row, int col, const QString& text) {
    if (!m_source) {
        setTextMatrix(row, col, text);
        emit CellEdit(row, col);
        return;
    }
    if (row < m_fixedRows || row - m_fixedRows >= m_source->RecordCount()) return;
    if (m_cells[row].value(col) == text) return;  // left as it was: nothing to write
    const std::optional<QString> refused = m_source->Write(row - m_fixedRows, col, text);
    loadRecord(row);
    if (refused)
        ui().msgBox(*refused, vbExclamation, QGuiApplication::applicationDisplayName());
    else
        emit CellEdit(row, col);
}

bool Grid::IsSelected(int row) const {
    checkRow(row);
    return m_rowInfo[row].selected;
}

void Grid::setIsSelected(int row, bool on) {
    checkRow(row);
    m_rowInfo[row].selected = on;
    changed();
}

std::vector<int> Grid::SelectedRows() const {
    std::vector<int> rows;
    for (int r = m_fixedRows; r < Rows(); ++r)
        if (m_rowInfo[r].selected) rows.push_back(r);
    return rows;
}

int Grid::TopRow() const {
    if (m_bodyView) return m_fixedRows + m_bodyView->verticalScrollBar()->value();
    return m_topRow >= m_fixedRows ? m_topRow : m_fixedRows;
}

void Grid::setTopRow(int row) {
    checkRow(row);
    m_topRow = row;
    applyTopRow();
}

// The body scrolls by whole rows, so its scroll value is the top row's index in the body.
void Grid::applyTopRow() {
    if (!m_bodyView || m_topRow < m_fixedRows || m_topRow >= Rows()) return;
    const bool syncing = m_syncingSelection;
    m_syncingSelection = true;
    m_bodyView->doItemsLayout();  // the scroll range of the rows as they are now
    m_bodyView->verticalScrollBar()->setValue(m_topRow - m_fixedRows);
    m_syncingSelection = syncing;
}

std::optional<double> Grid::CellNumber(const QString& text) {
    const QString t = text.trimmed();
    // A number the cell holds that no double can (the text of a value that is infinite or no
    // number, as a database, the toolkit or an older runtime writes it): the run-time error
    // Overflow, never a cell that adds nothing nor one that reads 1.
    if (BeginsOldNonFinite(t) || IsNonFiniteText(t)) RaiseOverflow();
    const qsizetype n = t.size();
    qsizetype i = 0;
    QString plain;
    plain.reserve(n);
    if (i < n && (t[i] == '+' || t[i] == '-')) plain += t[i++];
    auto digit = [&](qsizetype k) { return k < n && t[k] >= '0' && t[k] <= '9'; };
    int group = 0, groups = 0;  // digits in the group being read; groups closed by ","
    while (i < n && (digit(i) || t[i] == ',')) {
        if (t[i] == ',') {
            if (group == 0 || (groups == 0 ? group > 3 : group != 3)) return std::nullopt;
            ++groups;
            group = 0;
        } else {
            plain += t[i];
            ++group;
        }
        ++i;
    }
    if (groups > 0 && group != 3) return std::nullopt;
    // The rest, from the point on, is written as every figure is (a fraction, an exponent:
    // "1.05E+06", "1e400"), and ends the text.
    plain += QStringView(t).mid(i);
    if (NumberEnd(plain, 0) != plain.size()) return std::nullopt;
    // Past a double's range: the run-time error Overflow, as above.
    const std::optional<double> v = DecimalValue(plain);
    if (!v) RaiseOverflow();
    return v;
}

double Grid::ColSum(int col, int row1, int row2, double (*add)(double, double)) const {
    checkCol(col);
    checkRow(row1);
    checkRow(row2);
    if (row1 > row2) std::swap(row1, row2);
    double sum = 0;
    for (int r = row1; r <= row2; ++r) {
        const QStringList& cells = m_cells[r];
        if (col < cells.size())
            if (const std::optional<double> v = CellNumber(cells[col]))
                sum = InRange(add ? add(sum, *v) : sum + *v);
    }
    return sum;
}

void Grid::setRedraw(bool on) {
    m_redraw = on;
    if (on && m_bodyView) syncViews();
}

int Grid::ColDataType(int col) const {
    checkCol(col);
    const ColInfo* ci = colInfoOrNull(col);
    return ci ? ci->dataType : 0;
}

void Grid::setColDataType(int col, int type) {
    colInfo(col).dataType = type;
}

QString Grid::ColFormat(int col) const {
    checkCol(col);
    const ColInfo* ci = colInfoOrNull(col);
    return ci ? ci->format : QString();
}

void Grid::setColFormat(int col, const QString& fmt) {
    colInfo(col).format = fmt;
}

int Grid::RowData(int row) const {
    checkRow(row);
    return m_rowInfo[row].data;
}

void Grid::setRowData(int row, int value) {
    checkRow(row);
    m_rowInfo[row].data = value;
}

void Grid::setClipSeparators(const QString& seps) {
    if (seps.size() >= 1) m_colSep = seps[0];
    if (seps.size() >= 2) m_rowSep = seps[1];
}

const QStringList& Grid::rowCells(int row) const {
    checkRow(row);
    return m_cells[row];
}

QByteArray Grid::SaveBytes(int kind) const {
    return CommaText::joinRecordsAnsi(m_cells, m_fixedRows,
                                      kind == flexFileTabText ? QChar('\t') : QChar(','));
}

void Grid::SaveGrid(const QString& fileName, int kind) const {
    const FileWrite written = WholeFile::write(fileName, SaveBytes(kind));
    if (!written) throw RunError(75, written.error);
}

// ---- views

void Grid::changed() {
    if (!m_bodyView || !m_redraw || m_pending) return;
    m_pending = true;
    QMetaObject::invokeMethod(
        this, [this] { syncViews(); }, Qt::QueuedConnection);
}

void Grid::showEvent(QShowEvent* e) {
    ensureViews();
    QWidget::showEvent(e);
}

void Grid::ensureViews() {
    if (m_bodyView) return;
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_headModel = new GridModel(this, true);
    m_bodyModel = new GridModel(this, false);
    m_headView = new GridBody(this);
    m_bodyView = new GridBody(this);
    for (GridBody* v : {m_headView, m_bodyView}) {
        v->horizontalHeader()->hide();
        v->verticalHeader()->hide();
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setFont(font());
        v->setWordWrap(false);
        v->setFrameShape(QFrame::NoFrame);
    }
    m_headView->setModel(m_headModel);
    m_bodyView->setModel(m_bodyModel);
    m_bodyView->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_headView->setFocusPolicy(Qt::NoFocus);
    m_headView->setSelectionMode(QAbstractItemView::NoSelection);
    m_headView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_headView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont hf = font();
    hf.setBold(true);
    m_headView->setFont(hf);
    lay->addWidget(m_headView);
    lay->addWidget(m_bodyView, 1);
    m_bodyView->show();  // made while the grid shows: not left to a later event round
    lay->activate();
    connect(m_bodyView->horizontalScrollBar(), &QScrollBar::valueChanged, m_headView->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(m_bodyView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (!m_syncingSelection) m_topRow = m_fixedRows + v;
    });
    connect(m_bodyView, &QTableView::clicked, this, [this](const QModelIndex& idx) {
        m_row = m_mouseRow = idx.row() + m_fixedRows;
        m_col = m_mouseCol = idx.column();
        emit Click();
    });
    connect(m_headView, &QTableView::clicked, this, [this](const QModelIndex& idx) {
        m_mouseRow = idx.row();
        m_mouseCol = idx.column();
        emit Click();
    });
    connect(m_bodyView, &QTableView::doubleClicked, this, [this](const QModelIndex&) { emit DblClick(); });
    m_bodyView->installEventFilter(this);
    setFocusProxy(m_bodyView);  // focus given to the grid goes to its rows
    // The user's picks and moves reach the grid's own state; connected once, here, because the
    // body's selection model lives as long as its view.
    QItemSelectionModel* sm = m_bodyView->selectionModel();
    connect(sm, &QItemSelectionModel::selectionChanged, this,
            [this, sm](const QItemSelection&, const QItemSelection&) {
                if (m_syncingSelection) return;
                for (int r = m_fixedRows; r < Rows(); ++r)
                    m_rowInfo[r].selected = sm->isRowSelected(r - m_fixedRows, QModelIndex());
            });
    connect(sm, &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& cur, const QModelIndex&) {
                if (m_syncingSelection || !cur.isValid()) return;
                m_row = cur.row() + m_fixedRows;
                m_col = cur.column();
            });
    syncViews();
}

void Grid::syncViews() {
    m_pending = false;
    if (!m_bodyView) return;
    // the resets and the selection set below are the grid's own doing, not the user's
    m_syncingSelection = true;
    m_headModel->reset();
    m_bodyModel->reset();
    m_bodyView->setSelectionBehavior(m_selMode == flexSelectionFree ? QAbstractItemView::SelectItems
                                                                    : QAbstractItemView::SelectRows);
    m_bodyView->setSelectionMode(m_selMode == flexSelectionListBox ? QAbstractItemView::ExtendedSelection
                                                                   : QAbstractItemView::SingleSelection);
    m_bodyView->setEditTriggers(m_editable
                                    ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                          QAbstractItemView::AnyKeyPressed
                                    : QAbstractItemView::NoEditTriggers);
    for (int c = 0; c < m_cols; ++c) {
        const int w = twipsToPx(ColWidth(c));
        for (GridBody* v : {m_headView, m_bodyView}) {
            v->setColumnWidth(c, w);
            v->setColumnHidden(c, ColHidden(c));
        }
    }
    int headHeight = 0;
    for (int r = 0; r < m_fixedRows; ++r) {
        const int h = twipsToPx(RowHeight(r));
        m_headView->setRowHeight(r, h);
        headHeight += h;
    }
    m_headView->setFixedHeight(headHeight);
    m_headView->setVisible(m_fixedRows > 0);
    m_bodyView->verticalHeader()->setDefaultSectionSize(twipsToPx(defaultRowHeight()));
    for (int r = m_fixedRows; r < Rows(); ++r)
        if (m_rowInfo[r].height >= 0)
            m_bodyView->setRowHeight(r - m_fixedRows, twipsToPx(m_rowInfo[r].height));

    // picked rows and the current cell
    if (QItemSelectionModel* sm = m_bodyView->selectionModel()) {
        sm->clearSelection();
        if (m_selMode == flexSelectionListBox) {
            QItemSelection sel;
            for (int r = m_fixedRows; r < Rows(); ++r)
                if (m_rowInfo[r].selected)
                    sel.select(m_bodyModel->index(r - m_fixedRows, 0),
                               m_bodyModel->index(r - m_fixedRows, m_cols - 1));
            sm->select(sel, QItemSelectionModel::Select);
        }
        if (m_row >= m_fixedRows && m_row < Rows())
            sm->setCurrentIndex(m_bodyModel->index(m_row - m_fixedRows, std::max(0, m_col)),
                                m_selMode == flexSelectionListBox ? QItemSelectionModel::NoUpdate
                                                                  : QItemSelectionModel::ClearAndSelect);
    }
    applyTopRow();
    m_syncingSelection = false;
}

bool Grid::eventFilter(QObject* o, QEvent* e) {
    if (o == m_bodyView && e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        int code = vbKeyCode(ke->key());
        if (code) {
            emit KeyDown(code, vbShiftState(ke->modifiers()));
            if (code == 0) return true;
        }
        if (!ke->text().isEmpty()) {
            int ascii = ke->text()[0].unicode();
            emit KeyPress(ascii);
            if (ascii == 0) return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace platform
