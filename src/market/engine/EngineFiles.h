#pragma once
// Names of the files the market engine keeps in the documents folder.

#include <QtCore/QString>

namespace enginefiles {
inline const QString kUserFile = QStringLiteral("user.plist");
inline const QString kADFile = QStringLiteral("ad.ad");
} // namespace enginefiles
