// The constructors of the interface tools whose gestures belong to the windows they open.
#include "game/SignTool.h"

SignTool::SignTool(GameModel *model_)
    : Tool(0, "SIGN", "Sign. Displays text. Click on a sign to edit it or anywhere else to place a new one.", 0,
           0, 0, "DEFAULT_UI_SIGN"),
      model(model_)
{
}
