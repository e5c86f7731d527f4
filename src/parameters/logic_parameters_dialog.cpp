// Logic Device Parameters: the verify option and, where the programmer has them, the vector
// options.
#include <array>

#include "parameters/parameter_dialog_parts.h"
#include "parameters/parameter_dialogs.h"
#include "screen/dialog.h"
#include "screen/toolkit.h"
#include "session/session.h"

namespace {

constexpr std::array<const char*, 3> kVerifyOptions{"Fuse verify and functional test",
                                                    "Fuse verify only", "Functional test only"};

struct VectorBox {
  const char* label;
  int helpItem;
  int16_t* value;
  int16_t onValue;  // -1 for the flags, 1 for the 0/1 translation option
};

}  // namespace

void LogicParametersDialog(Session& session, const LogicParameterFields& v) {
  if (!BeginParameterDialog(session)) return;
  bool vectorsShown = session.capabilities.offersVectorOptions != kFalse;
  int height = vectorsShown ? 17 : 10;
  int colour = session.screen.dialogColour;
  int selected = v.logicVerifyOption >= 0 && v.logicVerifyOption <= 2 ? v.logicVerifyOption : 0;
  OpenDialog(session, "Logic Device Parameters", 43, height, colour, selected + 1);
  Dialog dialog;
  dialog.helpItem = session.run.helpItem;
  WindowPrint(session, 1, 1, colour, "Verify Options");
  for (int k = 0; k < 3; ++k) {
    AddOption(session, 3, 2 + k, kVerifyOptions[k], k == selected, 1);
    dialog.fieldHelp.push_back(251);
  }
  AddOrderGroup(dialog, {1, 2, 3}, true);
  const std::array<VectorBox, 4> boxes{{
      {"Compensated Vectors", 252, &v.compensatedVectors, -1},
      {"High-Speed Drivers", 253, &v.highSpeedDrivers, -1},
      {"Serial Vector Test", 254, &v.serialVectorTest, -1},
      {"DIP/LCC vector translation", 255, &v.dipLccTranslation, 1},
  }};
  std::array<int, 4> boxFields{};
  if (vectorsShown) {
    WindowPrint(session, 1, 6, colour, "Vector Options");
    for (int k = 0; k < 4; ++k) {
      boxFields[k] = AddCheck(session, 3, 7 + k, boxes[k].label, *boxes[k].value != 0);
      dialog.fieldHelp.push_back(boxes[k].helpItem);
    }
  }
  dialog.okField = AddOkButton(session, 9, height - 3, colour);
  dialog.cancelField = AddPlainButton(session, 22, height - 3, "< Cancel >", colour);
  dialog.fieldHelp.insert(dialog.fieldHelp.end(), {10, 11});
  if (RunDialogLoop(session, dialog) == 0) {
    for (int k = 0; k < 3; ++k) {
      if (FieldState(session, k + 1)) v.logicVerifyOption = static_cast<int16_t>(k);
    }
    if (vectorsShown) {
      for (int k = 0; k < 4; ++k)
        *boxes[k].value = FieldState(session, boxFields[k]) ? boxes[k].onValue : 0;
    }
  }
  CloseDialog(session, dialog);
  EndParameterDialog(session);
}
