// Every number field of every trading screen, as the launched application
// registers them: a field on a number keyboard takes no text it would
// have to clean or cut, so a pasted control character leaves it as it was
// (a field without the input rule would keep the digits around it).

#include "AppTestSupport.h"

#include "ui/trade-framework/WTScreenTable.h"
#include "ui/trade-framework/WTViewControllerMgr.h"

using namespace apptest;

namespace {

class NumberFieldsTest : public AppFixture {};

void collectFields(View* view, QList<TextField*>& out)
{
    if (auto* field = dynamic_cast<TextField*>(view))
        out.append(field);
    for (View* child : view->subviews())
        collectFields(child, out);
}

bool isNumberKeyboard(KeyboardType type)
{
    return type == KeyboardType::NumberPad || type == KeyboardType::DecimalPad
        || type == KeyboardType::NumbersAndPunctuation;
}

TEST_F(NumberFieldsTest, EveryTradingNumberFieldRefusesTextItWouldHaveToClean)
{
    launch();
    WTViewControllerMgr* manager = WTViewControllerMgr::Instance();
    QList<int> slotsWithFields;
    for (int slot = 0; slot < WTScreenTable::kSlotCount; ++slot) {
        ViewController* screen = manager->screenAt(slot);
        if (!screen)
            continue;
        QList<TextField*> fields;
        collectFields(screen->view(), fields);
        for (TextField* field : fields) {
            if (!isNumberKeyboard(field->keyboardType()) || !field->isEnabled() || field->isSecureTextEntry())
                continue;
            SCOPED_TRACE(QStringLiteral("slot %1 %2 at %3,%4")
                             .arg(slot)
                             .arg(QString::fromLatin1(typeid(*screen).name()))
                             .arg(field->frame().x())
                             .arg(field->frame().y())
                             .toStdString());
            const QString before = field->text();
            field->setText(QString());
            field->insertText(QStringLiteral("1\a0"));
            EXPECT_EQ(field->text(), QString());
            field->setText(before);
            if (!slotsWithFields.contains(slot))
                slotsWithFields.append(slot);
        }
    }
    // The stock, credit, option, HK and repurchase order forms at least.
    for (int slot : {20, 29, 30, 50, 125, 139})
        EXPECT_TRUE(slotsWithFields.contains(slot)) << slot;
}

} // namespace
