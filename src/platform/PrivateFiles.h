#pragma once
// Files of the user's that no other user of the machine may read: the
// documents folder holds the mobile number, the fund account and branch,
// the device id and the self-selected list. Folders are 0700, files 0600.
//
// Thread-safe (plain file-system calls).

#include <QtCore/QString>

namespace PrivateFiles {

// Creates the folder and any missing parents, each new one 0700; folders
// that exist keep their mode. False when it cannot be made.
bool makeFolder(const QString& path);

// Takes group and other permissions off the folder and everything below it
// (folders 0700, files 0600 at most); symbolic links are not followed.
// Returns how many entries it changed.
int tighten(const QString& folder);

} // namespace PrivateFiles
