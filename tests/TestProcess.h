#pragma once
// What every test program sets up before its tests run: a private, empty
// documents folder, so that no test sees another's files or the user's own,
// and the interpreter of the loopback peers. For the programs' main() only:
// QNV_PYTHON_DEFAULT is defined for their libraries alone.

#include <QtCore/QByteArray>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtGlobal>

namespace qnvtest {

// Points the process at `documents` and, unless the environment names one,
// at the build's Python for the peers. False when the folder could not be
// made.
inline bool prepareTestProcess(const QTemporaryDir& documents)
{
    if (!documents.isValid())
        return false;
    qputenv("QNV_DOCUMENTS_DIR", documents.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QNV_PYTHON"))
        qputenv("QNV_PYTHON", QNV_PYTHON_DEFAULT);
    return true;
}

} // namespace qnvtest
