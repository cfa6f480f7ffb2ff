#pragma once
// What a listing of the class registry asks beside Nutilform.h (the job
// executor's --list): whether a registered class is abstract.

#include <QString>

namespace Nutilform {

// True for a registered abstract class (one that no instance is made of).
bool ClasseAbstrata(const QString &nomeClasse);

} // namespace Nutilform
