#pragma once
// Input made by the X server the test runs on (tests/scripts/with-x-server.sh):
// pointer clicks and keys pressed through the server's XTEST extension with
// xdotool, so that they reach the application as a customer's do, through
// its X connection, Qt's xcb keyboard and input context, to the widget
// with the focus (events sent to a widget by hand skip all of that). Each
// call returns once the server has the input; the test then waits for what
// it should bring about.

#include "TestSupport.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiTestSupport.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

namespace xinput {

inline bool xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(qnvtest::kHangMs) && tool.exitStatus() == QProcess::NormalExit
        && tool.exitCode() == 0;
}

// A left click in the middle of a view of the application's window.
inline bool click(const View* view)
{
    const QPointF local = uitest::screenPoint(view, rectCenter(view->bounds()));
    const QPoint at = Screen::main().hostWidget()->mapToGlobal(local.toPoint());
    return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("click"), QStringLiteral("1")});
}

// Keys by their X names ("Return", "Tab"), or a character each (letters
// and digits): a secret typed this way stands in the arguments one
// character at a time, never whole.
inline bool keys(const QStringList& names)
{
    return xdotool(QStringList{QStringLiteral("key")} + names);
}
inline bool typeKeys(QByteArrayView latin1)
{
    QStringList names;
    for (const char c : latin1)
        names.append(QString(QLatin1Char(c)));
    return keys(names);
}

} // namespace xinput
