// Holds the precompiled GoogleTest header that the test executables share
// (cmake/Project.cmake, rhm_use_test_pch); it has no tests of its own.
