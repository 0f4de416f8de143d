// The colour themes by skin id: a process-wide singleton over the loaded theme list.
#pragma once
#include <memory>
#include <string>

#include "game/tower/ambient_color_set.h"

namespace rf {

class ColorSetLibrary {
 public:
  static constexpr int kThemesExpected = 20;  // one per skin id

  // The singleton; when start-up has not loaded it, the first call loads "colorset" and a
  // failure is logged (every theme then reads as the plain white fallback).
  static ColorSetLibrary& Instance();
  // Start-up: (re)builds the singleton from `path`. False, with `*error` naming the file and
  // the field at fault, for a missing or malformed list. A list shorter than one theme per skin
  // is logged with the file but loads.
  static bool Load(std::string* error, const std::string& path = AmbientColorSetList::kResourcePath);
  static void ResetForTests();

  // list[index]. An index outside the list is a fault of the data: it is logged with the index
  // and theme 0 is returned (the white fallback when the list is empty).
  const AmbientColorSet& GetTheme(int index) const;
  const AmbientColorSetList& List() const { return colors; }

 private:
  ColorSetLibrary();
  static std::unique_ptr<ColorSetLibrary>& instance();

  AmbientColorSetList colors;
  AmbientColorSet fallback;
};

}  // namespace rf
