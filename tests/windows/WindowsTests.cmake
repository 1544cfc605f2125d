# The test programs of the Windows build, run under Wine. Left out: ListaTest (its death
# tests limit memory with fork and setrlimit), the app_gl programs and the scripted clock
# (they stand in for SDL and GLU functions, which a Windows program calls through import
# libraries that no definition of its own replaces), and FreeType's glyph tests (Linux's font
# path); the Windows font path has tests of its own.
skarnholt_tests(platform MODE plain
  SOURCES platform/SoundTest.cpp platform/WaveCheckTest.cpp platform/DamagedFileTest.cpp
  LIBS skarnholt_sound skarnholt_texture PkgConfig::SDL PkgConfig::SDL_MIXER)
skarnholt_tests(world MODE plain
  SOURCES world/CityTest.cpp world/ParticleTest.cpp world/ZombieTest.cpp
  LIBS skarnholt_world)
skarnholt_tests(model MODE plain
  SOURCES model/ObjReaderTest.cpp
  LIBS skarnholt_model)
skarnholt_tests(app MODE plain
  SOURCES app/CAppEventTest.cpp app/VideoDriverTest.cpp
  LIBS skarnholt_app)
skarnholt_tests(render_gl MODE window
  SOURCES render_gl/CTextureTest.cpp windows/GlyphListsWindowsTest.cpp
  LIBS skarnholt_text skarnholt_texture skarnholt_glyphs OpenGL::GLU gdi32)
skarnholt_tests(model_gl MODE window
  SOURCES model_gl/ObjLoaderGlTest.cpp
  LIBS skarnholt_model skarnholt_texture)
skarnholt_tests(assets MODE window
  SOURCES assets/BuildingModelTest.cpp assets/SoundAssetTest.cpp assets/TextureAssetTest.cpp
  LIBS skarnholt_model skarnholt_texture skarnholt_sound PkgConfig::SDL_MIXER)
add_dependencies(assets_tests game_assets)
