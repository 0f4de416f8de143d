# Finds the libraries of the build; everything comes from Debian packages (scripts/setup.sh).
find_package(nlohmann_json 3 REQUIRED)
find_path(GLM_INCLUDE glm/glm.hpp REQUIRED)
find_path(STB_INCLUDE stb/stb_truetype.h PATHS /usr/include REQUIRED)

add_library(rf_thirdparty INTERFACE)
target_include_directories(rf_thirdparty SYSTEM INTERFACE ${GLM_INCLUDE} ${STB_INCLUDE}/stb)
target_link_libraries(rf_thirdparty INTERFACE nlohmann_json::nlohmann_json)
target_compile_definitions(rf_thirdparty INTERFACE GLM_FORCE_SILENT_WARNINGS GLM_ENABLE_EXPERIMENTAL)

if(NOT RINGFALL_WEB)
  find_package(SQLite3 REQUIRED)
  find_package(OpenAL REQUIRED)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(GLFW3 REQUIRED IMPORTED_TARGET glfw3)
  pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2 egl)
  find_package(Threads REQUIRED)
endif()
