#pragma once
// InstalledService<Interface>: the one implementation of a shell interface
// that the layer above installed, for the bases below it to reach. An
// interface derives from InstalledService<itself>; the installer calls
// Interface::setInstance() (nullptr uninstalls) and users read
// Interface::instance(), which is nullptr until something is installed.
//
// Main thread only; the installer keeps ownership.

template <typename Interface>
class InstalledService {
public:
    [[nodiscard]] static Interface* instance() { return s_installed; }
    static void setInstance(Interface* service) { s_installed = service; }

protected:
    InstalledService() = default;
    ~InstalledService() = default;

private:
    static inline Interface* s_installed = nullptr;
};
