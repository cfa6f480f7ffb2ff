/*
 * Binds members to a generator's record fields: Ligar gets a case-insensitive lookup over the
 * current layout and, as a name, the file name or a generic phrase when it is empty.
 */
#include "TRecMapper.h"

#include "TGeneratorFile.h"

TRecMapper::~TRecMapper() = default;

void TRecMapper::MapearCampos(TGeneratorFile &gerador)
{
    Ligar(
        [&gerador](const QString &nome) -> TCampoArquivo * {
            for (int i = 0; i < gerador.Count(); ++i)
                if (gerador.Campo(i).Nome.compare(nome, Qt::CaseInsensitive) == 0)
                    return &gerador.Campo(i);
            return nullptr;
        },
        gerador.NomeArquivo.isEmpty() ? QStringLiteral("registro do arquivo") : gerador.NomeArquivo);
}
