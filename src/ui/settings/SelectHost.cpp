/*
 * Offers one wheel of site names and stores the row as soon as it is chosen, with no save step.
 * The constructor settles the names and the starting row, so viewWillAppear() has just to show
 * them. What is stored is the position, not the name, so the order of the names decides which site
 * a saved choice means.
 */
#include "ui/settings/SelectHost.h"

#include "market/engine/DataEngine.h"
#include "market/net/NetDataComm.h"
#include "platform/Bundle.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "ui/charts/IndexBarView.h"
#include "ui/home/ScreenStrips.h"
#include "ui/shell/Palette.h"

namespace {

const QColor kShBackground = palette::kSettingsBackground;
// Other builds' site names come from the information dictionary
// (broker code -> list of names), ahead of the built-in entries.
const QString kShSiteNamesKey = QStringLiteral("QNVSiteNames");

struct ShSites {
    const char16_t* code;
    std::initializer_list<const char16_t*> names;
};

const ShSites kShBuiltInSites[] = {
    {u"8866", {u"主站1", u"主站2"}},
};

} // namespace

QStringList SelectHost::siteNamesForBroker(const QString& brokerCode)
{
    const QVariantMap configured = Bundle::mainBundle().infoValue(kShSiteNamesKey).toMap();
    // A configured entry wins by being present, even when its list is empty; the constructor then
    // numbers the servers instead of using the built-in names.
    if (configured.contains(brokerCode))
        return configured.value(brokerCode).toStringList();
    for (const ShSites& entry : kShBuiltInSites) {
        if (brokerCode == QString::fromUtf16(entry.code)) {
            QStringList names;
            for (const char16_t* name : entry.names)
                names.append(QString::fromUtf16(name));
            return names;
        }
    }
    return {};
}

SelectHost::SelectHost() : WheelSettingsController({siteNamesForBroker(DataEngine::Instance()->flag)}, {300})
{
    // column(0) is the wheel's own list, so appending here fills the wheel. Numbering starts at 0
    // to match the stored index: three servers give 站点0 to 站点2.
    QStringList& names = column(0);
    if (names.isEmpty()) {
        const qsizetype servers = NetDataComm::Instance()->mangeServerArray.size();
        for (qsizetype i = 0; i < servers; ++i)
            names.append(QStringLiteral("站点%1").arg(i));
    }
    bool ok = false;
    const int stored = DataEngine::Instance()->SelectHostid.toInt(&ok);
    // Text that is not a number, or an index past the end, falls back to row 0. With two names,
    // "1" selects row 1 and "2" selects row 0. An empty list also gives 0.
    m_nameRowIndex = ok && stored >= 1 && stored < names.size() ? stored : 0;
}

void SelectHost::loadSelfView()
{
    const RectF frame = Screen::main().applicationFrame();
    const qreal w = frame.width();
    const qreal h = frame.height();
    View* root = coverRoot(frame, kShBackground);

    addPicker(root, RectF(0, 65, w, 40 + 4 * PickerView::kRowHeight));

    View* strip = ScreenStrips::addPlainStrip(root, h - 84 - 27, w);
    auto* selfSel = new Button(Button::Type::Custom, RectF(w - 51, 0, 51, 27));
    selfSel->setImage(Image::named(QStringLiteral("zx_H20.png")));
    selfSel->setTag(1);
    selfSel->addTarget(Control::TouchUpInside, [this](Control&) { doChangeSelfSelView(); });
    strip->addSubview(selfSel);
    // The bar starts at 10 and is w - 61 wide, so it ends at w - 51, the button's left offset in
    // the strip. At a width of 320 that is 269 for both.
    root->addSubview(new IndexBarView(RectF(10, h - 84 - 27, w - 61, 27), this));

    showTitle(QStringLiteral("服务器选择"));
    showNavRightBtn();
    loadBottomBar(root, h - 84, w, false);
}

void SelectHost::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    if (PickerView* wheel = picker()) {
        wheel->reloadAllComponents();
        // An empty list has no row to select, which can happen when there are neither names nor
        // known servers.
        if (!nameArray().isEmpty())
            wheel->selectRow(m_nameRowIndex, 0, false);
    }
}

void SelectHost::didSelectRow(PickerView& picker, int row, int component)
{
    Q_UNUSED(picker);
    if (component == 0)
        m_nameRowIndex = row;
    DataEngine* engine = DataEngine::Instance();
    // Stored as decimal text because the constructor reads it back with toInt().
    engine->SelectHostid = QString::number(row);
    engine->saveUserData();
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // The flag is set after the index has been handed over for saving, so the new choice goes
    // first. synchronize() then asks for the defaults to be written without delay.
    defaults.setInteger(2, kSelectHostFlagKey);
    defaults.synchronize();
}
