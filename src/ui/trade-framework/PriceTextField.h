#pragma once
// PriceTextField: the price box of the order forms: a text field with a
// down button at its left end and an up button at its right end. A press
// moves the price by the form's step and shows it with the form's number of
// decimals (0 to 4; other counts leave the text alone); the price never
// goes below 0, and a step of 0 does nothing, nor a step to a text the
// text field's input rule refuses. Every change is reported to
// the delegate: 0 up, 1 down, 2 typed (taken from the text when the edit
// ends).
//
// The price is kept as a whole number of ticks of 10^-digit (10.01 with two
// decimals is 1001), so repeated steps never drift the way a stepped
// binary fraction would; curValue() gives it back as a number.
//
// Typing is limited to unsigned decimal numbers ("12", "12.", "12.34", "")
// in the field the delegate names (getPriceTextField); the delegate also
// hears every proposed edit. While the field is edited, the desktop's up
// and down arrows press the up and down buttons, stepping from the number
// typed so far.
//
// The price shown is the customer's own (isChosen) when he typed it,
// stepped to it or picked it (choose), until anything else is shown: an
// answer that proposes a price leaves such a price as it stands.
//
// Main thread only; the delegate is not owned.

#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

class Button;
class PriceTextField;

class PriceTextFieldDelegate {
public:
    virtual ~PriceTextFieldDelegate() = default;
    virtual void priceTextField(PriceTextField& field, int updown) = 0;
    // The field whose typing is filtered; nullptr: none.
    virtual PriceTextField* getPriceTextField() { return nullptr; }
    virtual void textFieldChangeCharacters(PriceTextField& field, int location, int length,
                                           const QString& replacement)
    {
        Q_UNUSED(field);
        Q_UNUSED(location);
        Q_UNUSED(length);
        Q_UNUSED(replacement);
    }
};

class PriceTextField : public View, public TextFieldDelegate {
public:
    explicit PriceTextField(const RectF& frame);

    [[nodiscard]] TextField* textField() const { return m_textField; }
    [[nodiscard]] Button* upButton() const { return m_upButton; }
    [[nodiscard]] Button* downButton() const { return m_downButton; }
    [[nodiscard]] PriceTextFieldDelegate* delegate() const { return m_delegate; }
    void setDelegate(PriceTextFieldDelegate* delegate) { m_delegate = delegate; }

    [[nodiscard]] float curValue() const;
    // The number only.
    void setCurValue(float value);
    // The number, shown in the field.
    void setcurValue(float value);
    [[nodiscard]] float increment() const { return m_increment; }
    void setIncrement(float step) { m_increment = step; }
    [[nodiscard]] int digit() const { return m_digit; }
    void setDigit(int digits);
    // The price in ticks of 10^-digit.
    [[nodiscard]] qint64 ticks() const { return m_ticks; }

    [[nodiscard]] QString getValueStr() const;
    // Whether the price shown is one the customer typed, stepped to or
    // picked, rather than one the form set.
    [[nodiscard]] bool isChosen() const;
    // The customer picked this price (a level of a quote panel): shown as
    // it reads.
    void choose(const QString& price);
    // Enables or disables stepping.
    void setBtnStatus(bool enabled);
    // Lays the field and buttons out for the current frame.
    void drawView();
    void clickUP();
    void clickDown();

    // Whether a text may stand in the filtered field.
    [[nodiscard]] static bool isAcceptedPrice(const QString& text);
    // The ticks shown with the digits ("%.<digit>f").
    [[nodiscard]] static QString formatTicks(qint64 ticks, int digits);

    // ----- the text field's delegate
    void didBeginEditing(TextField& field) override;
    void didEndEditing(TextField& field) override;
    bool shouldReturn(TextField& field) override;
    bool shouldChangeCharacters(TextField& field, int location, int length, const QString& replacement) override;

protected:
    void frameDidChange(const RectF& oldFrame) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] qint64 scale() const;
    // Takes the price the text says (0 when it is no number), exactly: a
    // quantity of 16 digits is no double's. A number beyond the largest
    // price is held at it, and stepping up from there does nothing.
    void takeTypedTicks();
    // keepEditing: the field goes on being edited (the arrow keys).
    void step(bool up, bool keepEditing = false);
    void showValue();
    void connectButtons();

    TextField* m_textField;
    Button* m_upButton;
    Button* m_downButton;
    PriceTextFieldDelegate* m_delegate = nullptr;
    qint64 m_ticks = 0;
    bool m_heldAtLargest = false;  // the number typed was larger
    float m_increment = 0;
    int m_digit = 2;
    QString m_chosen;  // the text the customer made last
};
