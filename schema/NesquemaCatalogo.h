#pragma once
// The tables, views and generators of the module and of the suite stand-ins it
// runs on, in their current version.

namespace Nesquema {
struct TCatalogo;
}

namespace NesquemaCatalogo {

// Built once; the same object for the life of the process.
const Nesquema::TCatalogo &Catalogo();

} // namespace NesquemaCatalogo
