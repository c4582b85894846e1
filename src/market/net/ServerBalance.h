#pragma once
// ServerBalance: the holder of the management server that answered first
// when the balancer probes them. Nothing in this build starts the probing,
// so managerServerAddr stays empty unless set; the diagnostics screen shows
// it only when it holds an address. Main thread only.

#include <QtCore/QString>

class ServerBalance {
public:
    static ServerBalance& Instance()
    {
        static ServerBalance balance;
        return balance;
    }

    QString managerServerAddr;  // empty: none recorded
};
