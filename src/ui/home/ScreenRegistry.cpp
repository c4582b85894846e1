/*
 * Keeps the factories in one process-wide store with two groups: an array indexed by table
 * position and a hash keyed by the screen class's integer value. Registration fills the store;
 * tableFactory() hands a factory out without running it, while create() runs one and passes the
 * new screen to the caller. A lookup that finds nothing answers with an empty function, nullptr or
 * false, which leaves the alert to the caller, as pushColumnEditor() shows.
 */
#include "ui/home/ScreenRegistry.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "ui/home/HomeLog.h"

#include <QtCore/QHash>

#include <array>

namespace {

struct PerOpening {
    ScreenRegistry::Factory factory;
    ScreenRegistry::Predicate isA;
};

struct Entries {
    std::array<ScreenRegistry::TableFactory, ScreenRegistry::kTableSize> table;
    QHash<int, PerOpening> perOpening;
};

Entries& entries()
{
    // Built on the first call, so a registration made while other files' statics are still being
    // set up finds it ready.
    static Entries registered;
    return registered;
}

} // namespace

void ScreenRegistry::registerTableScreen(int index, TableFactory factory)
{
    if (index < 0 || index >= kTableSize) {
        qCWarning(lcHome) << "no table entry" << index << "to register";
        return;
    }
    entries().table[size_t(index)] = std::move(factory);
}

ScreenRegistry::TableFactory ScreenRegistry::tableFactory(int index)
{
    if (index < 0 || index >= kTableSize)
        return {};
    return entries().table[size_t(index)];
}

void ScreenRegistry::registerScreen(ScreenClass kind, Factory factory, Predicate isA)
{
    entries().perOpening.insert(int(kind), PerOpening{std::move(factory), std::move(isA)});
}

bool ScreenRegistry::isRegistered(ScreenClass kind)
{
    const auto found = entries().perOpening.constFind(int(kind));
    // A class registered with an empty factory counts as not registered, matching the test in
    // create().
    return found != entries().perOpening.constEnd() && found->factory;
}

ViewController* ScreenRegistry::create(ScreenClass kind, const QVariant& argument)
{
    const auto found = entries().perOpening.constFind(int(kind));
    if (found == entries().perOpening.constEnd() || !found->factory)
        return nullptr;
    return found->factory(argument);
}

bool ScreenRegistry::isA(ScreenClass kind, const ViewController* screen)
{
    if (!screen)
        return false;
    const auto found = entries().perOpening.constFind(int(kind));
    // Needs only the predicate, so a class registered without a factory can still be recognised
    // here.
    return found != entries().perOpening.constEnd() && found->isA && found->isA(screen);
}

void ScreenRegistry::resetForTesting()
{
    entries() = Entries();
}

void showNotAvailable(const QString& what)
{
    qCInfo(lcHome) << "not in this build:" << what;
    auto* alert = new AlertView(QStringLiteral("系统提示"), QStringLiteral("  该功能暂未开放"), nullptr,
                                QStringLiteral("确定"));
    alert->show();
}

void pushColumnEditor(ViewController& from, int settingType)
{
    NavigationController* navigation = from.navigationController();
    ViewController* editor = ScreenRegistry::create(ScreenClass::FieldsSettingController, QVariant(settingType));
    // Either one may be missing. An editor that was created but has no stack to go on was never
    // handed over, so it is deleted here; deleting nullptr does nothing.
    if (!editor || !navigation) {
        delete editor;
        showNotAvailable(QStringLiteral("list column settings"));
        return;
    }
    navigation->pushViewController(editor, true);
}
