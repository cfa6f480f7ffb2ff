/*
 * Fills the comparison's result from the list service's rows. Inicializar stores the parameters
 * and AtualizaProgresso an optional callback. Executar then has a new layout worker define the
 * dataset for the same parameters, before ProcessarDados empties it and appends one row per source
 * row with each book's residual and the three differences between residuals.
 */
#include "VexaComparativoDepreciacaoProcessarDados_U.h"

#include "Nutildb.h"
#include "TVexaServicosEncargo.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "VexaComparativoDepreciacaoFactory_U.h"
#include "VexaComparativoDepreciacaoMapDataSet_U.h"

using namespace VexaComparativoDepreciacaoMapDataSet_U;

std::shared_ptr<IGerarComparativoDepreciacao> TVexaComparativoDepreciacaoProcessarDados::New()
{
    return std::make_shared<TVexaComparativoDepreciacaoProcessarDados>();
}

std::shared_ptr<IGerarComparativoDepreciacao>
TVexaComparativoDepreciacaoProcessarDados::Inicializar(const TnParametroConf &AParam)
{
    FParam = AParam;
    return shared_from_this();
}

std::shared_ptr<IGerarComparativoDepreciacao>
TVexaComparativoDepreciacaoProcessarDados::AtualizaProgresso(TAtualizaProgresso AAtualizaProgresso)
{
    FAtualizaProgresso = std::move(AAtualizaProgresso);
    return shared_from_this();
}

void TVexaComparativoDepreciacaoProcessarDados::Executar(TnClientDataSet *ACds)
{
    // The layout step must run first, because it creates the fields that the map in ProcessarDados
    // looks up.
    Factory()->DataSetDados(FParam)->ConfigurarDataSet(ACds);
    ProcessarDados(ACds);
}

void TVexaComparativoDepreciacaoProcessarDados::ProcessarDados(TnClientDataSet *ACds)
{
    // The service receives the filters as they stand in the parameters; the form is not among them
    // and only changes which columns show.
    TnClientDataSet *fonte = TVexaServicosEncargo::ListarEncargoComparativoDepreciacao(
        FParam.CodigoEmpresa, FParam.CodigoEstab, FParam.ContaContabil, FParam.PeriodoInicial, FParam.PeriodoFinal,
        FParam.NumeroBem);
    // Controls stay off for the whole fill; the guard below turns them back on.
    ACds->DisableControls();
    // The source is freed, the result shown from its first row in its order, whatever happens.
    struct TFinal {
        // Held by reference, so the destructor frees whatever the pointer holds when the function
        // leaves.
        TnClientDataSet *&Fonte;
        TnClientDataSet *Cds;
        // Runs on a normal return and on an exception alike; the index is set last, after the rows
        // are in.
        ~TFinal()
        {
            Nutildb::DestruirSQL(Fonte);
            Cds->EnableControls();
            Cds->First();
            Cds->SetIndexFieldNames(QStringLiteral("CodigoEstab;CodigoBem;NumeroBem"));
        }
    } final{fonte, ACds};
    // Rows from an earlier run on the same dataset are dropped before the new ones are appended.
    ACds->EmptyDataSet();
    TMapEncargoComparativoDepreciacao e;
    Nfieldmapper_u::FieldMapper().MapearFields(fonte, e);
    TMapDados d;
    Nfieldmapper_u::FieldMapper().MapearFields(ACds, d);
    for (fonte->First(); !fonte->Eof(); fonte->Next()) {
        // Called with the same text once per source row, before that row is appended; an empty
        // callback is skipped.
        if (FAtualizaProgresso)
            FAtualizaProgresso(QStringLiteral("Processando dados..."));
        ACds->Append();
        d.PeriodoInicial->SetAsDate(FParam.PeriodoInicial);
        d.PeriodoFinal->SetAsDate(FParam.PeriodoFinal);
        d.CodigoEstab->SetAsInteger(e.CodigoEstab->AsInteger());
        d.Adicao->SetAsInteger(e.Adicao->AsInteger());
        // The source number is read as a large integer and narrowed to int for the result field.
        d.NumeroBem->SetAsInteger(int(e.NumeroBem->AsLargeInt()));
        d.CodigoBem->SetAsFloat(e.CodigoBem->AsFloat());
        d.ContaCtb->SetAsFloat(e.ContaCtb->AsFloat());
        d.Descricao->SetAsString(e.Descricao->AsString());
        d.DataAquisicao->SetAsDate(e.DataAquisicao->AsDate());
        d.FiscalValor->SetAsFloat(e.Valor->AsFloat());
        d.FiscalDepreciacao->SetAsFloat(e.EncargoFiscal->AsFloat());
        // The residual is value minus depreciation: a value of 1000 and a depreciation of 300 give
        // 700.
        d.FiscalResidual->SetAsFloat(e.Valor->AsFloat() - e.EncargoFiscal->AsFloat());
        d.SocietarioValor->SetAsFloat(e.ValorSocietario->AsFloat());
        d.SocietarioDepreciacao->SetAsFloat(e.EncargoSocietario->AsFloat());
        d.SocietarioResidual->SetAsFloat(e.ValorSocietario->AsFloat() - e.EncargoSocietario->AsFloat());
        d.JustoValor->SetAsFloat(e.ValorJusto->AsFloat());
        d.JustoDepreciacao->SetAsFloat(e.EncargoJusto->AsFloat());
        d.JustoResidual->SetAsFloat(e.ValorJusto->AsFloat() - e.EncargoJusto->AsFloat());
        // The differences read the residuals back from the fields just set: a fiscal residual of
        // 700 and a societário residual of 750 give -50.
        d.DifResidualFiscalSocietario->SetAsFloat(d.FiscalResidual->AsFloat() - d.SocietarioResidual->AsFloat());
        d.DifResidualFiscalJusto->SetAsFloat(d.FiscalResidual->AsFloat() - d.JustoResidual->AsFloat());
        d.DifResidualSocietarioJusto->SetAsFloat(d.SocietarioResidual->AsFloat() - d.JustoResidual->AsFloat());
        ACds->Post();
    }
}
