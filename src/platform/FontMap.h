#pragma once
// The Windows font faces that the documents name, mapped to faces installed here that measure as
// they do, so that text on paper takes the room it took on the stores' printers: 標楷體 to the
// Traditional Kai face, 細明體 and 新細明體 to the Traditional Ming face, Arial, Times New Roman
// and Courier New to the Liberation faces of the same advance widths, Tahoma to the Tahoma face
// of the Wine fonts (loaded on first use; its bold, which carries the regular outlines, is drawn
// emboldened at its own bold advances), else to the closest in width. The Chinese glyphs of a
// Latin face come from the Traditional Ming face. A face that is neither mapped nor installed
// gets the CJK sans face, so an unknown font name never leaves a document without glyphs.
#include <QFont>
#include <QString>

namespace platform {

class FontMap {
  public:
    // The installed family for a face name, as the documents spell it.
    static QString family(const QString& face);
    // A font for the face at a size in points (fractions kept).
    static QFont font(const QString& face, double pointSize, bool bold);
    // The toolkit's default font, which every window and dialog without a face of its own takes
    // (file dialogs, tool tips, the preview's window): face, mapped, at the default size, so that
    // their Chinese is drawn in the face the forms use. After the toolkit is up.
    static void setApplicationFace(const QString& face);
    // At the program's start, before the toolkit: reads the machine's font configuration on a
    // thread of its own while the toolkit connects to the display; the first family asked for
    // waits until it is read. Without it the toolkit reads it when it first needs a font.
    static void prepare();
};

}  // namespace platform
