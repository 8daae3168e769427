// The source of the object libraries that build the precompiled headers (cmake/QelPrecompiled.cmake);
// nothing links it.
