#pragma once
// Pictures of windows for a look by eye: written only when HX_SHOTS names a folder (made when
// missing), never by a plain test run. Tests check what a window holds, not its pixels.
#include <QDir>
#include <QImage>
#include <QWidget>

namespace testsupport {

inline bool ShotsWanted() {
    return !qEnvironmentVariableIsEmpty("HX_SHOTS");
}

// The path of a picture or document named fileName in the HX_SHOTS folder (made when missing);
// only for a caller that checked ShotsWanted().
inline QString ShotFile(const QString& fileName) {
    const QDir folder(qEnvironmentVariable("HX_SHOTS"));
    folder.mkpath(QStringLiteral("."));
    return folder.filePath(fileName);
}

// Saves the picture as HX_SHOTS/name.png; nothing when HX_SHOTS is not set.
inline void SaveShot(const QImage& picture, const QString& name) {
    if (ShotsWanted()) picture.save(ShotFile(name + QStringLiteral(".png")));
}
inline void SaveShot(QWidget* w, const QString& name) {
    if (ShotsWanted()) SaveShot(w->grab().toImage(), name);
}

}  // namespace testsupport
