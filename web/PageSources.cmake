# The page's entry points into the engine, one file a theme; the fuzzer builds them natively too.
set(VEXILO_PAGE_SOURCES PageState.cpp PageFigures.cpp PageModels.cpp PageFormulas.cpp
    PageValues.cpp PageViews.cpp PageTrace.cpp PageLink.cpp PageGif.cpp GlyphTable.cpp
    PlaneWords.cpp)
