#pragma once
// The Windows font faces that the documents name, mapped to faces installed here: 標楷體 to the
// Kai face, 細明體 and 新細明體 to the Ming face, Tahoma and Times New Roman to Latin faces (CJK
// glyphs then fall back to the installed CJK faces). A face that is neither mapped nor installed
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
};

}  // namespace platform
