#pragma once

class Navegacion;

// The app as the tests start it through the bus: the same program, with an object of the test's
// own on the session bus that says which page is on top. No service is asked.
namespace sonda {

void prepara(Navegacion &navegacion);

} // namespace sonda
