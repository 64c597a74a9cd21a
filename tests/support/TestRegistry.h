#pragma once

#include <QObject>

#include <functional>

// Test classes of one executable register themselves; the shared main runs them all.
namespace TestRegistry {

using Factory = std::function<QObject *()>;

int add(const char *name, Factory factory);

// Runs every registered class, or the one named by the first argument; 0 when all passed.
int runAll(int argc, char **argv);

} // namespace TestRegistry

#define VG_TEST(Class) \
    static const int vgTestRegistration_##Class = TestRegistry::add(#Class, [] { return new Class; });
