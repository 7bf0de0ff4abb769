// The constructors of the interface tools whose gestures belong to the windows they open.
#include "game/PropertyTool.h"
#include "game/SignTool.h"

PropertyTool::PropertyTool()
    : Tool(0, "PROP", "Property Drawing Tool. Use to alter the properties of elements in the field.", 254, 169, 0,
           "DEFAULT_UI_PROPERTY")
{
}

SignTool::SignTool(GameModel *model_)
    : Tool(0, "SIGN", "Sign. Displays text. Click on a sign to edit it or anywhere else to place a new one.", 0,
           0, 0, "DEFAULT_UI_SIGN"),
      model(model_)
{
}
