/*
 * Gives Lua scripts objects that create and drive toolkit widgets. Script calls arrive through
 * each class's method list, and a property method reads the widget when it gets no argument and
 * writes it otherwise. Events go the other way: the widget's action object uses Call, which runs
 * BeginCall, pushes the event's arguments and ends in FinishCall. These steps share callDepth,
 * finalised and eventWindow with Finalise, so a binding finalised inside its own callback is
 * deleted only after the outermost callback has returned.
 */
#include "script/LuaComponents.h"

#include "script/LuaScriptHelpers.h"
#include "script/LuaScriptInterface.h"
#include "script/LuaWindow.h"
#include "ui/Button.h"
#include "ui/Checkbox.h"
#include "ui/Label.h"
#include "ui/ProgressBar.h"
#include "ui/Slider.h"
#include "ui/Textbox.h"
#include "ui/Window.h"

// Leaves `component` empty: the derived constructor reads the script's arguments, creates the
// widget and hands it over.
LuaComponent::LuaComponent(lua_State *L) : l(L), ci(LuaScriptInterface::FromState(L)) {}

// A window only borrows the widget, so the widget must leave its window before the unique_ptr
// deletes it, or the window would keep a dangling pointer.
LuaComponent::~LuaComponent()
{
    // `component` is null here when Finalise has already released the widget to the event's
    // window.
    if (component && component->GetParentWindow())
        component->GetParentWindow()->RemoveComponent(component.get());
}

// May run twice for one binding: first from the finaliser while a callback runs, which only marks
// and detaches, then from FinishCall at depth 0, which deletes. Detach therefore has to bear being
// repeated.
void LuaComponent::Finalise()
{
    finalised = true;
    Detach();
    // The frames of Call and FinishCall below this one still use the binding's members, so it
    // cannot be deleted yet.
    if (callDepth)
        return;
    // The widget's event may still be running (the callback that finalised it has just returned): its
    // window deletes it at its next tick.
    if (eventWindow && component)
    {
        // The callback may have moved the widget to another window, so the current parent is asked
        // instead of assuming it is eventWindow.
        if (ui::Window *parent = component->GetParentWindow())
            parent->RemoveComponent(component.get());
        // release() gives up ownership, which keeps the destructor below from deleting a widget
        // whose event is still on the stack.
        eventWindow->DeleteAfterEvent(component.release());
    }
    // No member may be touched after this, here or in a caller.
    delete this;
}

// Prepares the Lua stack for one callback. On true the depth has been raised and FinishCall must
// follow to lower it again; on false nothing was pushed or counted.
bool LuaComponent::BeginCall(int reference)
{
    // Room for the function, the object and the event's arguments. Without it the event is
    // dropped, since pushing past the stack's limit is undefined in Lua.
    if (!lua_checkstack(l, 8))
        return false;
    // Only the outermost call records the window. A nested callback, say depth 1 going to 2,
    // leaves it alone, because the outer event is the one that must end before the widget may go.
    if (callDepth++ == 0)
        eventWindow = component ? component->GetParentWindow() : nullptr;
    // The function lies below its arguments, as lua_pcall expects, and the object comes first so
    // that the callback receives it as its first parameter.
    lua_rawgeti(l, LUA_REGISTRYINDEX, reference);
    lua_rawgeti(l, LUA_REGISTRYINDEX, ownReference);
    return true;
}

// Runs what BeginCall and the caller have pushed. It may delete the binding, so its callers do
// nothing with the binding afterwards.
void LuaComponent::FinishCall(int argumentCount)
{
    // The extra argument is the object itself: a checkbox event pushes one value, so the function
    // is called with two. Results are discarded.
    if (lua_pcall(l, argumentCount + 1, 0, 0))
    {
        // The text is taken while the error value is still on the stack, then the value is popped
        // so that the stack stays level across events.
        const String text = LuaErrorText(l);
        lua_pop(l, 1);
        ci->Log(CommandInterface::ScriptLogError, text);
    }
    // An inner callback that ends, depth 2 to 1, changes nothing else: the deletion waits for the
    // outermost one.
    if (--callDepth == 0)
    {
        // Finalise deletes this object, so eventWindow is reset only on the other branch.
        if (finalised)
            Finalise();
        else
            eventWindow = nullptr;
    }
}

// Replaces a stored callback. The old function is dropped only once the new argument has passed
// its check, so a bad argument leaves the callback as it was.
int LuaComponent::SetCallback(lua_State *L, int &reference)
{
    // A missing argument is not nil to Lua, so a call with no arguments raises the type error too;
    // clearing takes an explicit nil.
    if (!lua_isnil(L, 1))
        luaL_checktype(L, 1, LUA_TFUNCTION);
    // The function replaced may be running: the stack keeps it alive without the reference.
    // (0 names the registry's free list, never a function.)
    if (reference > 0)
        luaL_unref(L, LUA_REGISTRYINDEX, reference);
    // Set before luaL_ref, which can raise a memory error: the field then says "no callback"
    // instead of naming a slot that has been given back and may hold something else.
    reference = 0;
    if (lua_isnil(L, 1))
        return 0;
    // luaL_ref pops the value it stores, so it is given a copy.
    lua_pushvalue(L, 1);
    reference = luaL_ref(L, LUA_REGISTRYINDEX);
    return 0;
}

// Returns two integers when called without arguments. When setting, both arguments are checked
// before the widget is touched, so a bad y does not leave a new x behind.
int LuaComponent::position(lua_State *L)
{
    if (lua_gettop(L))
    {
        luaL_checktype(L, 1, LUA_TNUMBER);
        luaL_checktype(L, 2, LUA_TNUMBER);
        component->position = { LuaScript::ToInt(L, 1), LuaScript::ToInt(L, 2) };
        return 0;
    }
    lua_pushinteger(L, component->position.x);
    lua_pushinteger(L, component->position.y);
    return 2;
}

// Works as position does, but a new size also asks the widget to lay itself out again.
int LuaComponent::size(lua_State *L)
{
    if (lua_gettop(L))
    {
        luaL_checktype(L, 1, LUA_TNUMBER);
        luaL_checktype(L, 2, LUA_TNUMBER);
        component->size = { LuaScript::ToInt(L, 1), LuaScript::ToInt(L, 2) };
        component->RequestRelayout();
        return 0;
    }
    lua_pushinteger(L, component->size.x);
    lua_pushinteger(L, component->size.y);
    return 2;
}

// Takes a real boolean only: visible(0) or visible(nil) raises an error instead of being read by
// Lua's truth rules.
int LuaComponent::visible(lua_State *L)
{
    if (lua_gettop(L))
    {
        luaL_checktype(L, 1, LUA_TBOOLEAN);
        component->visible = lua_toboolean(L, 1);
        return 0;
    }
    lua_pushboolean(L, component->visible);
    return 1;
}

namespace
{
// Carries the two points together from the script's first four arguments to the widget
// constructors.
struct Box
{
    ui::Point position, size;
};

// The x, y, w, h that every widget constructor starts with.
Box ReadBox(lua_State *L)
{
    // Each value has its own default, so a script may stop early: Button(5, 6) gives position 5, 6
    // and size 10, 10.
    return { { LuaScript::OptInt(L, 1, 0), LuaScript::OptInt(L, 2, 0) },
        { LuaScript::OptInt(L, 3, 10), LuaScript::OptInt(L, 4, 10) } };
}

// Button:text wants a string; the other text setters also take a number.
String StrictString(lua_State *L, int index)
{
    // Refuses a number before CheckString could accept it as text.
    luaL_checktype(L, index, LUA_TSTRING);
    return LuaScript::CheckString(L, index);
}

// A getter/setter of one text.
template<class Widget>
int TextProperty(lua_State *L, Widget &widget, String (*read)(lua_State *, int))
{
    // The `read` function decides how strict the setter is, which lets one template serve both the
    // button and the widgets that also take numbers.
    if (lua_gettop(L))
    {
        widget.SetText(read(L, 1));
        return 0;
    }
    LuaScript::PushString(L, widget.GetText());
    return 1;
}
}

// Each action forwards the toolkit's callback to its binding, until the binding is finalised.
class LuaButton : public LuaComponent
{
public:
    static const char className[];
    static const LuaClassBinding<LuaButton>::Method methods[];

    explicit LuaButton(lua_State *L) : LuaComponent(L)
    {
        const Box box = ReadBox(L);
        const String text = LuaScript::OptString(L, 5, String()), tip = LuaScript::OptString(L, 6, String());
        // `button` is a typed view of the widget; ownership goes to `component` on the next line,
        // so this class never deletes `button` itself.
        button = new ui::Button(box.position, box.size, text, tip);
        component.reset(button);
        // The binding keeps a plain pointer to the action, used only by Detach to cut the link.
        // Unlike the slider's action it is not held or deleted here.
        forward = new Action(this);
        button->SetAction(forward);
    }

    // The method can be called again at any time, also from within the running callback, since
    // SetCallback tolerates replacing a function that is executing.
    int action(lua_State *L) { return SetCallback(L, actionFunction); }
    int text(lua_State *L) { return TextProperty(L, *button, StrictString); }
    int enabled(lua_State *L)
    {
        if (lua_gettop(L))
        {
            luaL_checktype(L, 1, LUA_TBOOLEAN);
            button->enabled = lua_toboolean(L, 1);
            return 0;
        }
        lua_pushboolean(L, button->enabled);
        return 1;
    }

private:
    struct Action : ui::ButtonAction
    {
        explicit Action(LuaButton *owner_) : owner(owner_) {}
        void OnAction(ui::Button *) override
        {
            // With no function set, Call returns at once. Otherwise the callback may finalise the
            // button and delete `owner`, so nothing follows the call.
            if (owner)
                owner->Call(owner->actionFunction, [](lua_State *) { return 0; });
        }
        LuaButton *owner;
    };
    // Needed because the widget can outlive the binding when Finalise hands it to the window: a
    // later event then finds a null owner and does nothing.
    void Detach() override { forward->owner = nullptr; }

    ui::Button *button;
    Action *forward;
    int actionFunction = 0;
};

// Differs from the button in its event, which passes the new state to the script, and in a more
// lenient `checked` setter.
class LuaCheckbox : public LuaComponent
{
public:
    static const char className[];
    static const LuaClassBinding<LuaCheckbox>::Method methods[];

    explicit LuaCheckbox(lua_State *L) : LuaComponent(L)
    {
        const Box box = ReadBox(L);
        const String text = LuaScript::OptString(L, 5, String());
        checkbox = new ui::Checkbox(box.position, box.size, text, String());
        component.reset(checkbox);
        forward = new Action(this);
        checkbox->SetAction(forward);
    }

    int action(lua_State *L) { return SetCallback(L, actionFunction); }
    int text(lua_State *L) { return TextProperty(L, *checkbox, LuaScript::CheckString); }
    int checked(lua_State *L)
    {
        if (lua_gettop(L))
        {
            // Any value is taken by Lua's truth rules: checked(0) ticks the box, as 0 is true in
            // Lua, while checked(nil) counts as an argument and clears it.
            checkbox->checked = lua_toboolean(L, 1);
            return 0;
        }
        lua_pushboolean(L, checkbox->checked);
        return 1;
    }

private:
    struct Action : ui::CheckboxAction
    {
        explicit Action(LuaCheckbox *owner_) : owner(owner_) {}
        void OnToggled(ui::Checkbox *sender) override
        {
            // The lambda runs between BeginCall and FinishCall, so the state lands after the
            // object and the script's function is called as f(object, checked). `sender` is only
            // used before the script runs.
            if (owner)
                owner->Call(owner->actionFunction, [sender](lua_State *L) {
                    lua_pushboolean(L, sender->checked);
                    return 1;
                });
        }
        LuaCheckbox *owner;
    };
    void Detach() override { forward->owner = nullptr; }

    ui::Checkbox *checkbox;
    Action *forward;
    int actionFunction = 0;
};

// A label raises no events here, so it has neither an action object nor a callback reference.
class LuaLabel : public LuaComponent
{
public:
    static const char className[];
    static const LuaClassBinding<LuaLabel>::Method methods[];

    explicit LuaLabel(lua_State *L) : LuaComponent(L)
    {
        const Box box = ReadBox(L);
        const String text = LuaScript::OptString(L, 5, String());
        label = new ui::Label(box.position, box.size, text);
        component.reset(label);
    }

    int text(lua_State *L) { return TextProperty(L, *label, LuaScript::CheckString); }

private:
    // Finalise calls this for every widget class; there is no link to cut.
    void Detach() override {}

    ui::Label *label;
};

// Like the label it has no callback: a script only pushes values into it or reads them back.
class LuaProgressBar : public LuaComponent
{
public:
    static const char className[];
    static const LuaClassBinding<LuaProgressBar>::Method methods[];

    explicit LuaProgressBar(lua_State *L) : LuaComponent(L)
    {
        const Box box = ReadBox(L);
        const int progress = LuaScript::OptInt(L, 5, 0);
        const String status = LuaScript::OptString(L, 6, String());
        bar = new ui::ProgressBar(box.position, box.size, progress, status);
        component.reset(bar);
    }

    int progress(lua_State *L)
    {
        if (lua_gettop(L))
        {
            // The value goes through the widget's setter, so a script that reads it back gets what
            // the widget made of it.
            bar->SetProgress(LuaScript::ToInt(L, 1));
            return 0;
        }
        lua_pushinteger(L, bar->GetProgress());
        return 1;
    }
    int status(lua_State *L)
    {
        if (lua_gettop(L))
        {
            bar->SetStatus(LuaScript::CheckString(L, 1));
            return 0;
        }
        LuaScript::PushString(L, bar->GetStatus());
        return 1;
    }

private:
    void Detach() override {}

    ui::ProgressBar *bar;
};

// Has the one action object that the binding itself owns, so Detach must cut the link from both
// sides.
class LuaSlider : public LuaComponent
{
public:
    static const char className[];
    static const LuaClassBinding<LuaSlider>::Method methods[];

    explicit LuaSlider(lua_State *L) : LuaComponent(L)
    {
        const Box box = ReadBox(L);
        const int steps = LuaScript::OptInt(L, 5, 10);
        slider = new ui::Slider(box.position, box.size, 0);
        component.reset(slider);
        // Through the setter, which keeps a negative count from reaching the drawing.
        slider->SetStepCount(steps);
        // Held by the binding because the slider stores only a borrowed pointer to it.
        forward = std::make_unique<Action>(this);
        slider->action = forward.get();
    }

    int onValueChanged(lua_State *L) { return SetCallback(L, valueFunction); }
    int value(lua_State *L)
    {
        if (lua_gettop(L))
        {
            slider->SetValue(LuaScript::ToInt(L, 1));
            return 0;
        }
        lua_pushinteger(L, slider->GetValue());
        return 1;
    }
    int steps(lua_State *L)
    {
        if (lua_gettop(L))
        {
            slider->SetStepCount(LuaScript::ToInt(L, 1));
            return 0;
        }
        lua_pushinteger(L, slider->GetStepCount());
        return 1;
    }

private:
    struct Action : ui::SliderAction
    {
        explicit Action(LuaSlider *owner_) : owner(owner_) {}
        void OnValueChanged(ui::Slider *sender) override
        {
            // The script gets the value as the slider holds it when the event arrives, as
            // f(object, value).
            if (owner)
                owner->Call(owner->valueFunction, [sender](lua_State *L) {
                    lua_pushinteger(L, sender->GetValue());
                    return 1;
                });
        }
        LuaSlider *owner;
    };
    // The slider borrows its action, which stays with the binding.
    void Detach() override
    {
        // Clearing the owner stops the callback, and clearing the slider's pointer matters as
        // well: `forward` dies with the binding while the slider may live on in the window until
        // its event is over.
        forward->owner = nullptr;
        slider->action = nullptr;
    }

    ui::Slider *slider;
    // Destroyed before the base class's `component`, so for a moment the slider exists without its
    // action; Finalise has run Detach by then and the slider no longer points to it.
    std::unique_ptr<Action> forward;
    int valueFunction = 0;
};

class LuaTextbox : public LuaComponent
{
public:
    static const char className[];
    static const LuaClassBinding<LuaTextbox>::Method methods[];

    explicit LuaTextbox(lua_State *L) : LuaComponent(L)
    {
        const Box box = ReadBox(L);
        const String text = LuaScript::OptString(L, 5, String()), placeholder = LuaScript::OptString(L, 6, String());
        textbox = new ui::Textbox(box.position, box.size, text, placeholder);
        component.reset(textbox);
        // The style is written directly, past any setter, so the relayout is requested by hand on
        // the next line.
        textbox->style.horizontalAlign = 0;
        textbox->RequestRelayout();
        forward = new Action(this);
        textbox->SetTextChangedAction(forward);
    }

    int text(lua_State *L) { return TextProperty(L, *textbox, LuaScript::CheckString); }
    int readonly(lua_State *L)
    {
        if (lua_gettop(L))
        {
            // A strict boolean, as for `visible` and the button's `enabled`.
            luaL_checktype(L, 1, LUA_TBOOLEAN);
            textbox->readOnly = lua_toboolean(L, 1);
            return 0;
        }
        lua_pushboolean(L, textbox->readOnly);
        return 1;
    }
    int onTextChanged(lua_State *L) { return SetCallback(L, textFunction); }

private:
    struct Action : ui::TextboxAction
    {
        explicit Action(LuaTextbox *owner_) : owner(owner_) {}
        void OnTextChanged(ui::Textbox *) override
        {
            // The new text is not passed along; the script reads it from the object with text().
            if (owner)
                owner->Call(owner->textFunction, [](lua_State *) { return 0; });
        }
        LuaTextbox *owner;
    };
    void Detach() override { forward->owner = nullptr; }

    int textFunction = 0;
    ui::Textbox *textbox;
    Action *forward;
};

using ButtonClass = LuaClassBinding<LuaButton>;
using CheckboxClass = LuaClassBinding<LuaCheckbox>;
using LabelClass = LuaClassBinding<LuaLabel>;
using ProgressBarClass = LuaClassBinding<LuaProgressBar>;
using SliderClass = LuaClassBinding<LuaSlider>;
using TextboxClass = LuaClassBinding<LuaTextbox>;

// The name serves twice: as the global through which scripts construct the object and as the
// registry key of the metatable that the type checks compare.
const char LuaButton::className[] = "Button";
// Register stores the address of each entry in a Lua closure, so the array must live as long as
// the state. The last entry's null name ends its loop. Inherited members such as `position`
// convert to pointers of the derived class.
const ButtonClass::Method LuaButton::methods[] = {
    { "action", &LuaButton::action },
    { "text", &LuaButton::text },
    { "position", &LuaButton::position },
    { "size", &LuaButton::size },
    { "visible", &LuaButton::visible },
    { "enabled", &LuaButton::enabled },
    { nullptr, nullptr },
};

const char LuaCheckbox::className[] = "Checkbox";
const CheckboxClass::Method LuaCheckbox::methods[] = {
    { "action", &LuaCheckbox::action },
    { "text", &LuaCheckbox::text },
    { "position", &LuaCheckbox::position },
    { "size", &LuaCheckbox::size },
    { "visible", &LuaCheckbox::visible },
    { "checked", &LuaCheckbox::checked },
    { nullptr, nullptr },
};

const char LuaLabel::className[] = "Label";
const LabelClass::Method LuaLabel::methods[] = {
    { "text", &LuaLabel::text },
    { "position", &LuaLabel::position },
    { "size", &LuaLabel::size },
    { "visible", &LuaLabel::visible },
    { nullptr, nullptr },
};

const char LuaProgressBar::className[] = "ProgressBar";
const ProgressBarClass::Method LuaProgressBar::methods[] = {
    { "position", &LuaProgressBar::position },
    { "size", &LuaProgressBar::size },
    { "visible", &LuaProgressBar::visible },
    { "progress", &LuaProgressBar::progress },
    { "status", &LuaProgressBar::status },
    { nullptr, nullptr },
};

const char LuaSlider::className[] = "Slider";
const SliderClass::Method LuaSlider::methods[] = {
    { "onValueChanged", &LuaSlider::onValueChanged },
    { "position", &LuaSlider::position },
    { "size", &LuaSlider::size },
    { "visible", &LuaSlider::visible },
    { "value", &LuaSlider::value },
    { "steps", &LuaSlider::steps },
    { nullptr, nullptr },
};

const char LuaTextbox::className[] = "Textbox";
const TextboxClass::Method LuaTextbox::methods[] = {
    { "text", &LuaTextbox::text },
    { "readonly", &LuaTextbox::readonly },
    { "onTextChanged", &LuaTextbox::onTextChanged },
    { "position", &LuaTextbox::position },
    { "size", &LuaTextbox::size },
    { "visible", &LuaTextbox::visible },
    { nullptr, nullptr },
};

namespace LuaComponents
{
// The window class uses the same template, but CheckComponent does not list it, so a window object
// is no component to a script.
void Register(lua_State *L)
{
    LuaClassBinding<LuaWindow>::Register(L);
    ButtonClass::Register(L);
    LabelClass::Register(L);
    TextboxClass::Register(L);
    CheckboxClass::Register(L);
    SliderClass::Register(L);
    ProgressBarClass::Register(L);
}

// Each userdata holds a pointer of its own class, so the class must be known before the pointer
// can be turned into the base. The metatable tells it, one class at a time.
LuaComponent *CheckComponent(lua_State *L, int index)
{
    // The class is tested apart from the pointer: a finalised button still matches here and yields
    // null, where testing only the pointer would fall through to the type error.
    if (luaL_testudata(L, index, LuaButton::className))
        return ButtonClass::Test(L, index);
    if (luaL_testudata(L, index, LuaLabel::className))
        return LabelClass::Test(L, index);
    if (luaL_testudata(L, index, LuaTextbox::className))
        return TextboxClass::Test(L, index);
    if (luaL_testudata(L, index, LuaCheckbox::className))
        return CheckboxClass::Test(L, index);
    if (luaL_testudata(L, index, LuaSlider::className))
        return SliderClass::Test(L, index);
    if (luaL_testudata(L, index, LuaProgressBar::className))
        return ProgressBarClass::Test(L, index);
    // Raises a Lua error and does not come back; the return only completes the function.
    luaL_typerror(L, index, "Component");
    return nullptr;
}

// The null tests let callers pass on CheckComponent's result for a finalised widget, which then
// does nothing.
void AddTo(ui::Window *window, LuaComponent *binding)
{
    if (window && binding && binding->GetComponent())
        window->AddLentComponent(binding->GetComponent());
}

// Only ends the loan: the binding still owns the widget, which can be added to a window again.
void RemoveFrom(ui::Window *window, LuaComponent *binding)
{
    if (window && binding && binding->GetComponent())
        window->RemoveComponent(binding->GetComponent());
}
}
