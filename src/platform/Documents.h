#pragma once
// The application's documents folder. Its root comes from, in order: a path
// set with setRoot() (the --documents command-line option), the environment
// variable QNV_DOCUMENTS_DIR, or "Documents" under the user's application
// data folder. The folder is created on first use, private to the user
// (0700); what it already holds is made private then (folders 0700, files
// 0600), as every file saved in it is.

#include <QtCore/QString>
#include <QtCore/QStringList>

class Documents {
public:
    Documents() = delete;

    static QString root();
    static void setRoot(const QString& path);
    // root + "/" + name; the name is taken as it is (callers pass plain file names).
    static QString filePath(const QString& name);

    // Takes "--documents <dir>" or "--documents=<dir>" from the program's
    // arguments (the last one wins) and sets the root from it. Returns false,
    // with a warning, when the option is given without a folder; the root is
    // then left alone. Arguments without the option change nothing.
    static bool applyCommandLine(const QStringList& arguments);
};
