#pragma once
// What the desktop does after a configuration command changed more than the command's own
// window shows. The desktop implements it (with its painter); tests record the calls.
namespace moltrane {

class ConfigurationEffects {
 public:
  virtual ~ConfigurationEffects() = default;
  // The palette in force changed: the whole screen is drawn again in it.
  virtual void Repaint() = 0;
  // A load replaced the configuration, or failed and left none: the axis entries, their hot
  // keys and the native units entry are built again and the status display refreshed.
  virtual void ConfigurationReplaced() = 0;
  // An axis letter or the axis count changed: the axis entries and their hot keys anew.
  virtual void AxesChanged() = 0;
  // The native units changed: the menu entry that names the units to change to anew.
  virtual void NativeUnitsChanged() = 0;
};

}  // namespace moltrane
