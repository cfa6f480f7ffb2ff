#include "VexaCustoAtribuido.h"

#include "EnErro.h"
#include "NbloqueioBem.h"
#include "Nutildb.h"
#include "TnControleContabilizacaoPat.h"
#include "TnDMConexao.h"
#include "VexaLeituraEncargos.h"

namespace VexaCustoAtribuido
{

void Bloquear(int codigoEmpresa, qint64 codigoBem)
{
    // The company's charge lock first, then the asset's.
    NbloqueioBem::BloquearEncargosEmpresa(nDMConexao(), codigoEmpresa);
    NbloqueioBem::BloquearBens(nDMConexao(), &codigoBem, 1);
}

void VerificarPeriodoContabilizado(int codigoEmpresa, qint64 codigoBem, const QDate &data, const QString &mensagem)
{
    TnControleContabilizacaoPat &periodos = ControleContabilizacaoPat();
    periodos.SetCodigoEmpresa(codigoEmpresa);
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select CODIGOESTAB from PATBEMCONTACONTABIL where CODIGOBEM = :BEM and DATAFINAL is null"),
        QVariantList{codigoBem});
    const int estab = r.Linhas.isEmpty() ? 0 : int(VexaLeituraEncargos::Inteiro(r.Linhas.first().at(0)));
    if (periodos.PossuiContabilizacaoAposData(estab, data))
        throw EnErro(mensagem);
}

} // namespace VexaCustoAtribuido
