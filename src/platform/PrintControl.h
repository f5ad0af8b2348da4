#pragma once
// The print control: lays out a document in twips (texts, paragraphs, tables from format
// strings, lines, rectangles, pictures, text columns, page overlays) with automatic page
// breaks, shows it as a preview and prints it. Each preview form holds one, `vsp`, which the
// reports drive directly.
//
// Layout rules (positions in twips from the page's top-left corner):
// - The printable area runs from the left to the right margin and from the top margin down to
//   the page height less the bottom margin. With text columns the area is split into that many
//   columns of equal width with kColumnGap between them.
// - Text and paragraphs start at the current position. Alignment codes 0 to 8: code % 3 gives
//   the horizontal placement (0 left: from the current X; 1 centred and 2 right: between the
//   column's edges), code / 3 the vertical group (0 top, 1 bottom, 2 baseline), which is kept on
//   each item; every group places the line box's top at the current Y. Other codes act as 0.
// - A line end (CR LF, CR or LF) moves the current Y one line down (the tallest text of the
//   line, times the line spacing) and the current X to the column's left edge.
// - A line, paragraph line or table row that would pass the bottom of the area moves to the top
//   of the next text column, or to a new page after the last column; a table row taller than the
//   room of a whole page goes on over pages, cut between two of its lines. Lines, rectangles,
//   pictures and everything written in a page overlay never break a page.
// - A Tab in a text, paragraph or cell is laid out as a blank.
// - Paragraphs and table cells wrap their text into lines. A figure is never broken: a run of
//   narrow non-blank characters holding a digit (an amount, count, date, check or invoice
//   number) stays whole, together with the wide characters it touches ("100,000,000元"). A text
//   holding a figure breaks only at blanks, between two wide characters and between a wide
//   character and a run of narrow ones without a digit, and keeps a figure on one line with the
//   narrow text a blank apart from it ("2024/02/29 12:00:00") where a line holds both; other texts
//   break at blanks and else anywhere, a word longer than its line where the line ends. Where a
//   piece holding a figure is wider than its line (a cell less its padding), the whole text of
//   that cell or paragraph is drawn in the same face at the largest size, in steps of
//   kShrinkStep points, at which every such piece fits, and wrapped at that size; its items carry
//   that font, its first line's text ends where a full-size line's would (on the baseline of its
//   neighbours), and a row is as high as its cells' lines really are. A cell too narrow for the
//   first character of its text (a hidden column; for a figure, at the smallest size) keeps its
//   text on one line, cut at the cell's edge.
// - Tables: placed by the alignment code (left at the column's left edge, centred, right; a
//   centred table wider than the area between the margins centred on the paper);
//   each row is as high as its tallest wrapped cell plus the cell padding above and below.
//   A table with a heading that a page break splits repeats its heading at the top of the
//   continuation page. After a table the current Y is just below it and the current X the
//   column's left edge.
// - Pages come into being when something is written on them: a document that writes nothing
//   has no pages.
#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

#include "platform/PrintDoc.h"

class QScrollArea;

namespace platform {

// The flag of add table that continues the table added last: the body's rows follow that
// table without its heading printed again (a page break still repeats the heading). A heading
// passed with the flag is never printed above the rows, also when no table came before.
enum class TableAppend { No, ContinueLast };

// Alignment codes of text, paragraphs and tables (setAlignmentCode): code % 3 the horizontal
// placement (left, centred, right), code / 3 the vertical group kept on each item (top, bottom,
// baseline). Other codes act as kAlignLeftTop.
enum AlignCode : int {
    kAlignLeftTop = 0,
    kAlignCenterTop = 1,
    kAlignRightTop = 2,
    kAlignLeftBottom = 3,
    kAlignCenterBottom = 4,
    kAlignRightBottom = 5,
    kAlignLeftBaseline = 6,
    kAlignCenterBaseline = 7,
    kAlignRightBaseline = 8,
};

// Table border codes (setTableBorderCode) and the lines each draws. Other codes draw nothing.
enum TableBorderCode : int {
    kBorderNone = 0,
    kBorderBelow = 1,              // a rule below the table
    kBorderAbove = 2,              // a rule above it
    kBorderAboveBelow = 3,         // both
    kBorderBox = 4,                // a box
    kBorderBoxColumns = 5,         // a box with column lines
    kBorderAboveBelowHeading = 6,  // rules above and below the table and below its heading
    kBorderAll = 7,                // every line: box, columns, rows
    kBorderBoxRows = 8,            // a box with row lines
    kBorderBoxColumnsHeading = 9,  // a box with column lines and a rule below the heading
    kBorderBelowHeading = 10,      // a rule below the heading
};
struct TableBorderLines {
    bool above, below, box, columns, rows, belowHeading;
};
inline constexpr TableBorderLines kTableBorderLines[] = {
    /* kBorderNone */ {false, false, false, false, false, false},
    /* kBorderBelow */ {false, true, false, false, false, false},
    /* kBorderAbove */ {true, false, false, false, false, false},
    /* kBorderAboveBelow */ {true, true, false, false, false, false},
    /* kBorderBox */ {false, false, true, false, false, false},
    /* kBorderBoxColumns */ {false, false, true, true, false, false},
    /* kBorderAboveBelowHeading */ {true, true, false, false, false, true},
    /* kBorderAll */ {false, false, true, true, true, true},
    /* kBorderBoxRows */ {false, false, true, false, true, false},
    /* kBorderBoxColumnsHeading */ {false, false, true, true, false, true},
    /* kBorderBelowHeading */ {false, false, false, false, false, true},
};

// A shading colour of add table, as the documents give colour numbers (&HBBGGRR).
struct TableShade {
    explicit TableShade(long colourNumber)
        : color(QColor(colourNumber & 0xff, (colourNumber >> 8) & 0xff, (colourNumber >> 16) & 0xff)) {}
    explicit TableShade(const QColor& c) : color(c) {}
    QColor color;
};

class PrintControl : public QWidget {
    Q_OBJECT
  public:
    static constexpr double kColumnGap = 360.0;
    static constexpr double kDefaultMargin = 1440.0;
    static constexpr double kLinePenTwips = 15.0;
    // A figure too wide for its line is drawn smaller in steps of this many points, to this size
    // at the smallest.
    static constexpr double kShrinkStep = 0.25;
    static constexpr double kShrinkFloor = 1.0;
    // Where a figure still reads (figureFloor): on slip paper, a page no wider than the 4x8 form
    // (the 80 mm roll, the 4x8 slip), at 7 points and two thirds of its text's size; on wider
    // paper (A4) at 6 points.
    static constexpr double kSlipPaperWidth = 4 * 1440.0;
    static constexpr double kSlipFigureFloor = 7.0;
    static constexpr double kPaperFigureFloor = 6.0;

    explicit PrintControl(QWidget* parent = nullptr);
    ~PrintControl() override;

    // Measurer of this control (the default one unless set). Not owned.
    void setMeasurer(TextMeasurer* m);

    // ---- document
    void startDoc();
    // Ends the document; without the preview it is printed, so a printer that does not take it
    // raises the printer error here, with the document complete and closed.
    void endDoc();
    void newPage();
    bool inDoc() const { return m_inDoc; }
    const PrintDoc& document() const { return m_doc; }

    // ---- preview
    void setPreview(bool on) { m_preview = on; }
    bool preview() const { return m_preview; }
    void setPreviewPage(int page);  // first is 1
    int previewPage() const { return m_previewPage; }
    int pageCount() const { return m_doc.pageCount(); }
    void setZoom(double percent);
    double zoom() const { return m_zoom; }
    // 0: the zoom percentage; 1: the page's width fills the window; 2: its height; 3: the whole
    // page fits the window.
    void setZoomMode(int code);
    int zoomMode() const { return m_zoomMode; }

    // ---- page
    // Inside a document a line not yet begun follows a new left or right margin to the column's
    // new left edge, and a page not yet written on follows a new top margin.
    void setMarginLeft(double t) { setMargin(0, t); }
    void setMarginTop(double t) { setMargin(1, t); }
    void setMarginRight(double t) { setMargin(2, t); }
    void setMarginBottom(double t) { setMargin(3, t); }
    double marginLeft() const { return m_margin[0]; }
    double marginTop() const { return m_margin[1]; }
    double marginRight() const { return m_margin[2]; }
    double marginBottom() const { return m_margin[3]; }
    // The page of the current printer's paper as oriented (twips). While a document is open it
    // keeps the size it started with.
    double pageWidth() const;
    double pageHeight() const;
    void setOrientation(int o);  // 0 portrait, 1 landscape
    int orientation() const { return m_orientation; }

    // ---- font and position
    void setFontName(const QString& name) { m_font.name = name; }
    void setFontSize(double points);
    void setFontBold(bool on) { m_font.bold = on; }
    QString fontName() const { return m_font.name; }
    double fontSize() const { return m_font.size; }
    bool fontBold() const { return m_font.bold; }
    void setCurrentX(double t) { m_x = t; }
    // A new current Y places what follows there: a line begun by a text before it is ended, so a
    // table or paragraph after it starts at this Y, not one line lower.
    void setCurrentY(double t) {
        m_y = t;
        m_lineMax = 0;
    }
    double currentX() const { return m_x; }
    double currentY() const { return m_y; }
    int currentPage() const;  // the page being laid out, 1 for the first

    // ---- text
    void text(const QString& s);         // at the current position; line ends move down
    double textWidth(const QString& s);  // of one line in the current font, as laid out (twips)
    void paragraph(const QString& s);    // wrapped, placed by the alignment code, then a line end
    void setTextColumns(int n);          // text flows in n columns from the current Y down
    int textColumns() const { return m_columns; }
    void setCurrentColumn(int c);  // moves to the top of column c
    int currentColumn() const { return m_column; }
    void setAlignmentCode(int code) { m_align = code; }  // AlignCode
    int alignmentCode() const { return m_align; }

    // ---- lists
    // The items of a list (void or invoice numbers, card types) laid out for lines of lineWidth
    // twips in the current font: the items joined by separator, with a line end (CR LF) only
    // between two items, where the next would pass the line; the separator's blanks at a line end
    // are dropped. An item wider than a line stands whole on its own line (a figure then drawn
    // smaller by the layout).
    QString listLines(const QStringList& items, const QString& separator, double lineWidth);
    // The same for a table cell cellWidth twips wide (less the cell padding on either side), or
    // for column `column` of a table format (from 0; -1 the last, -2 the one before it, ...).
    QString listCell(const QStringList& items, const QString& separator, double cellWidth);
    QString listCell(const QStringList& items, const QString& separator, const QString& format, int column);

    // ---- figures that read
    // The smallest size a figure of a text of this size reads at on the current paper. The layout
    // draws a figure smaller than that only where nothing gives it room: it never breaks one.
    double figureFloor(double points) const;
    // The table format with room for the figures of body (rows as addTable takes them, in the
    // current font and cell padding): a column in which a figure would be drawn under the figure
    // floor takes the width its figures need at the font's size from the donor columns (from 0;
    // -1 the last, -2 the one before it; the nearest first: texts that wrap, lists laid out for the
    // cell afterwards, figures with room to spare), each giving what it has beyond half its width,
    // its own widest figure at the floor and the one line of its heading's cell (heading: rows as
    // addTable takes them); where a figure still does not read, the donors give all but one
    // character of their text, that line and their own figures at the floor, and then the other
    // columns what they have beyond half their width, that line and their own figures at the
    // floor; then, from what is left, the donors towards the font's size. The table keeps its
    // total width, its columns their marks. The format itself where every figure reads.
    QString figureRoom(const QString& format, const QString& body, const std::vector<int>& donors,
                       const QString& heading = QString());
    // The same for a body split into its rows already (each the cells of one row, as addTable
    // splits a body): a long list whose figures all read as the columns stand needs no more than
    // one look at each cell.
    QString figureRoom(const QString& format, const std::vector<QStringList>& rows,
                       const std::vector<int>& donors, const QString& heading = QString());

    // ---- tables
    void setTableSeparator(const QString& two);  // column separator, row separator
    QString tableSeparator() const { return m_sep; }
    void addTable(const QString& format, const QString& heading, const QString& body,
                  TableAppend append = TableAppend::No);
    void addTable(const QString& format, const QString& heading, const QString& body,
                  const TableShade& headingShade, TableAppend append = TableAppend::No);
    void addTable(const QString& format, const QString& heading, const QString& body,
                  const TableShade& headingShade, const TableShade& bodyShade,
                  TableAppend append = TableAppend::No);
    // One row of the cells given, as addTable with a body of that one row (a tab in a cell laid
    // out as a blank): for a list that has split its row texts already.
    void addTableRow(const QString& format, const QString& heading, const QStringList& cells,
                     TableAppend append = TableAppend::No);
    // The height the rows of body would take as a table of this format at the current settings,
    // laid out nowhere (a page break's repeated heading not counted). The rows measured are kept
    // as laid out: an addTable of the same format and body without a heading, at the same
    // separators, font, line spacing and cell padding, places them without laying them out again.
    double tableHeight(const QString& format, const QString& body);
    // TableBorderCode; the control starts with kBorderAll, every line of a table drawn.
    void setTableBorderCode(int code) { m_border = code; }
    int tableBorderCode() const { return m_border; }
    // The layout pair: line spacing in percent, cell padding in twips.
    void setLayoutPair(double lineSpacingPercent, double cellPadding);
    double lineSpacing() const { return m_spacing; }
    double cellPadding() const { return m_padding; }

    // ---- fixed settings, stored (nothing reads them back in the layout)
    void setSettingsSwitch(bool on) { m_settingsSwitch = on; }
    bool settingsSwitch() const { return m_settingsSwitch; }
    void setSecondSwitch(bool on) { m_secondSwitch = on; }
    bool secondSwitch() const { return m_secondSwitch; }
    void setRealSetting(double v) { m_realSetting = v; }
    double realSetting() const { return m_realSetting; }

    // ---- graphics (never break a page)
    void drawLine(double x1, double y1, double x2, double y2);
    void drawRectangle(double x1, double y1, double x2, double y2);
    void drawPicture(const QImage& picture, double left, double top, double right, double bottom);

    // ---- overlays: what is written between startOverlay(i) and endOverlay() lands on page i
    // at absolute positions; the layout's own position is kept.
    // A page that does not exist throws RunError.
    void startOverlay(int page);
    void endOverlay();

    // ---- printing
    void setJobName(const QString& name) { m_doc.jobName = name; }
    QString jobName() const { return m_doc.jobName; }
    // Every page; or, with a dialog or a range, pages from..to. False when there was nothing to
    // print (no pages, an empty range, the dialog cancelled); a printer that does not take the
    // job raises the printer error (PrinterCatalog::printerError) and the document stays as it was.
    bool printDoc();
    bool printDoc(bool showDialog, int from, int to);
    // 1 page set-up, 2 printer choice; true when confirmed.
    bool printDialog(int kind);
    int deviceCount() const;
    QString deviceName(int i) const;  // empty when i is out of range
    QString device() const { return m_device; }
    // Sets the current printer by its exact name; an unknown name throws RunError and keeps the
    // printer. The empty name is the system's default printer, the one the control starts with,
    // so a device read before a document can always be set back after it.
    void setDevice(const QString& name);

    // ---- files: a text file (CP950, or UTF-8 with a byte-order mark) laid out as paragraphs,
    // or a picture fitted to the printable area, as a whole document (started and
    // ended here); a missing file throws RunError.
    void layoutFile(const QString& path);
    // The document to a PDF file (all pages); false when the file cannot be written.
    bool saveToPdf(const QString& path) const;

  signals:
    // Raised by startDoc, endDoc (before an unpreviewed document is printed) and at each page
    // after the first.
    void StartDocEvent();
    void EndDocEvent();
    void NewPageEvent();

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    struct TableCol {
        double width = 0;
        int align = 0;  // 0 left, 1 centre, 2 right
        bool hasWidth = false;
    };
    // The border piece a table ended with: its place and its vertical lines (indices into its
    // page's items), which a continuation starting right below it lengthens instead of drawing
    // its own.
    struct BorderPiece {
        int page = -1, column = 0, border = -1;
        double bottom = 0, left = 0, width = 0;
        std::vector<size_t> verticals;
    };
    struct LastTable {
        bool valid = false;
        std::vector<TableCol> cols;
        std::vector<QStringList> heading;
        double left = 0;
        BorderPiece piece;
    };
    // What every row of one table is laid out with.
    struct TableLayout {
        std::vector<TableCol> cols;
        double width = 0;  // of the whole table
        double left = 0;   // of the current piece
        double lineH = 0, fontH = 0;
        const PrintFont* face = nullptr;  // the control's font while the table is laid out
        int font = 0;
        int align = 0;
    };
    // The lines the layout broke a text into: bit i set when it broke line i from the next one
    // (not at a line end of the text; lines past the 64th are not marked), and in atBlank when
    // that break stood at a blank.
    struct WrapMarks {
        quint64 broken = 0, atBlank = 0;
    };
    // A cell drawn smaller than its table's font (a figure too wide for it): its font, the height
    // of its lines and of its text.
    struct CellFace {
        bool smaller = false;
        PrintFont face;
        double lineH = 0, fontH = 0;
    };
    // A row laid out: the lines of each cell and the row's height.
    struct TableRow {
        std::vector<QStringList> cells;
        std::vector<double> widths;  // a one-line cell's measured width, or -1
        // Of each cell, the lines the layout broke (see wrap) and the face it is drawn in; each
        // empty while no cell of the row is wrapped or drawn smaller.
        std::vector<WrapMarks> marks;
        std::vector<CellFace> faces;
        double height = 0;
    };
    // The part of a table on one page or text column, which gets its own border lines.
    struct TablePiece {
        double top = 0, headBottom = -1;
        std::vector<double> rowBottoms;
        double left = 0;
    };

    void setMargin(int side, double t);
    void ensureDoc();
    PrintPage& page();
    double areaTop() const;
    double areaBottom() const;
    double colLeft() const;
    double colRight() const;
    double colWidth() const;
    double lineHeight();
    bool breakIfNeeded(double needed);
    void breakFlow();
    // Appends a page, makes it the current one and puts the flow at the top of its first column.
    void startNextPage();
    // Adds an item to a page. A full page grows by a quarter, not twice its size: a long report
    // holds thousands of pages, and the preview adds a few items to each when the document ends.
    static void addItem(PrintPage& page, PrintItem&& item);
    static constexpr size_t kPageItemsSpare = 16;
    void lineEnd();
    // Places a text at the current position in the current font, or in the smaller font f, the
    // bottom of its text where the current font's would be.
    void placeText(const QString& s);
    void placeText(const QString& s, const PrintFont& f);
    // The lines of a text broken to the widths (first line, the others) in font f by the layout
    // rules above; *marks tells where the layout broke it.
    QStringList wrap(const QString& s, double firstWidth, double width, const PrintFont& f,
                     WrapMarks* marks = nullptr);
    // The font a text wrapped to lines of this width is drawn in: f, or f smaller where a piece
    // of it holding a figure is wider than the line.
    PrintFont figureFont(const QString& s, double width, const PrintFont& f);
    // figureRoom of a body (body) or of its rows split already (rows), one of them given.
    QString figureRoomOf(const QString& format, const QString* body, const std::vector<QStringList>* rows,
                         const std::vector<int>& donors, const QString& heading);
    // Of each column, whether a figure of body, or of rows, would be drawn in it under floor.
    std::vector<bool> columnsUnder(const std::vector<TableCol>& cols, const QString& body, double floor);
    std::vector<bool> columnsUnder(const std::vector<TableCol>& cols, const std::vector<QStringList>& rows,
                                   double floor);
    // Whether a figure of a cell's text (tabs laid out as blanks; oneLine: it holds no line end)
    // would be drawn under floor in a column of avail.
    bool cellUnder(QStringView text, bool oneLine, double avail, double floor);
    // rows: the body's rows split already (body then unused), or null to split body.
    void addTableImpl(const QString& format, const QString& heading, const QString& body,
                      const QColor* headShade, const QColor* bodyShade, TableAppend append,
                      std::vector<QStringList>* rows = nullptr);
    std::vector<TableCol> parseTableFormat(const QString& format) const;
    std::vector<QStringList> splitRows(const QString& text) const;
    // The columns of a format as parsed (kept until four other formats are parsed after it).
    const std::vector<TableCol>& tableColumns(const QString& format);
    std::vector<QStringList> headingRows(const QString& heading);
    void setTableWidths(std::vector<TableCol>& cols, const std::vector<QStringList>& headRows,
                        const std::vector<QStringList>& bodyRows);
    double tableLeft(double tableWidth) const;
    TableRow layTableRow(const QStringList& cells, const TableLayout& t);
    void layTableRow(TableRow& row, const QStringList& cells, const TableLayout& t);
    // A row of the lines from of each cell of row, count of them (-1: the rest); the most lines a
    // room of this height holds (0 where not even one does, or the row has one line).
    TableRow rowLines(const TableRow& row, int from, int count, const TableLayout& t) const;
    int linesHeld(const TableRow& row, const TableLayout& t, double room) const;
    void drawTableRow(const TableRow& row, const TableLayout& t, const QColor* shade, bool isHead,
                      TablePiece& piece);
    void drawTableBorders(const TablePiece& piece, const TableLayout& t, const BorderPiece* above);
    int alignCode() const { return (m_align >= 0 && m_align <= 8) ? m_align : kAlignLeftTop; }
    int fontIdx();
    void refreshPreview();

    TextMeasurer* m_measurer;
    PrintDoc m_doc;
    bool m_inDoc = false;
    bool m_preview = true;
    int m_previewPage = 1;
    double m_zoom = 100;
    int m_zoomMode = 0;
    double m_margin[4] = {kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin};
    int m_orientation = 0;
    PrintFont m_font{QStringLiteral("Tahoma"), 11.25, false};
    double m_x = 0, m_y = 0;
    double m_lineMax = 0;  // tallest text on the current line
    int m_pageIndex = -1;  // page being laid out (-1: none yet)
    int m_columns = 1, m_column = 1;
    double m_columnTop = 0;
    int m_align = 0;
    QString m_sep = QStringLiteral("|;");
    int m_border = kBorderAll;
    double m_spacing = 100, m_padding = 50;
    bool m_settingsSwitch = false, m_secondSwitch = false;
    double m_realSetting = 0;
    LastTable m_last;
    // The table formats parsed last (with the separators in force then): a slip measures and lays
    // out rows of a few formats in turn, each row of each; and the heading text parsed last.
    struct ParsedFormat {
        bool valid = false;
        QString text, sep;
        std::vector<TableCol> cols;
    };
    std::array<ParsedFormat, 4> m_parsedFormats;
    size_t m_nextParsedFormat = 0;
    struct ParsedHeading {
        bool valid = false;
        QString text, sep;
        std::vector<QStringList> rows;
    };
    ParsedHeading m_parsedHeading;
    // Table bodies tableHeight laid out, with what their layout depends on (the measurer too: a
    // new one forgets them); addTable takes one (and empties its slot) where all of that is
    // unchanged. A slip measures a row, a few lines of its foot and a continuation mark before it
    // places the row, so a few are kept; a new document forgets them.
    struct MeasuredTable {
        bool valid = false;
        QString format, body, sep;
        PrintFont font;
        double spacing = 0, padding = 0;
        std::vector<TableCol> cols;  // their widths set
        std::vector<TableRow> rows;
        double height = 0;
    };
    std::array<MeasuredTable, 4> m_measured;
    size_t m_nextMeasured = 0;
    MeasuredTable* findMeasured(const QString& format, const QString& body);
    MeasuredTable& freeMeasured();
    void forgetMeasured();
    // The fonts figureFont gave last, with what they depend on: figureRoom asks for a cell's font
    // before the row is laid out, which asks again for the same cell (a new measurer forgets them).
    struct FigureFontMemo {
        bool valid = false;
        QString text;
        double width = 0;
        PrintFont font, face;
    };
    std::array<FigureFontMemo, 4> m_figureFonts;
    size_t m_nextFigureFont = 0;
    // overlay
    int m_overlayPage = -1;
    double m_savedX = 0, m_savedY = 0, m_savedLineMax = 0;
    QString m_device;

    QScrollArea* m_scroll = nullptr;
    QWidget* m_pageView = nullptr;
    friend class PrintPageView;
};

}  // namespace platform
