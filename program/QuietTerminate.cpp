// libstdc++'s default terminate handler prints the name of the exception
// nobody caught to stderr, which a windowed program does not have, and brings
// the C++ demangler and the printf family along: a quarter of the statically
// linked executable. Linked before the library, this handler takes its place
// and ends the program just as that one does once it has printed.

#include <cstdlib>
#include <exception>

#ifdef __GLIBCXX__
namespace __gnu_cxx {

// NOLINTNEXTLINE(bugprone-reserved-identifier): the library's own name, replaced
void __verbose_terminate_handler() {
    std::abort();
}

} // namespace __gnu_cxx
#endif
