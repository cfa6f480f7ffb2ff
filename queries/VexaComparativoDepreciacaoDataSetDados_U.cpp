#include "VexaComparativoDepreciacaoDataSetDados_U.h"

#include "TnClientDataSet.h"
#include "TnConfigGridDataSet.h"
#include "TnField.h"

namespace VexaComparativoDepreciacaoDataSetDados_U
{

struct TCampo {
    const char *Nome;
    TnFieldType Tipo;
    int Tamanho;
    const char *Rotulo;
    // Forms that show a value field, bit n for form n (0: always shown).
    unsigned Formas;
};
const TCampo Campos[] = {
    {"CodigoEstab", ftFloat, 0, "Estabelecimento", 0},
    {"CodigoBem", ftFloat, 0, "Chave Lançamento", 0},
    {"Descricao", ftString, 100, "Descrição", 0},
    {"NumeroBem", ftInteger, 0, "Número Bem", 0},
    {"Adicao", ftInteger, 0, "Adição", 0},
    {"DataAquisicao", ftDate, 0, "Data Aquisição", 0},
    {"PeriodoInicial", ftDate, 0, "Período Inicial", 0},
    {"PeriodoFinal", ftDate, 0, "Período Final", 0},
    {"ContaCtb", ftFloat, 0, "Conta Contábil", 0},
    {"FiscalValor", ftFloat, 0, "Valor", 0x63},
    {"FiscalDepreciacao", ftFloat, 0, "Depreciação", 0x63},
    {"FiscalResidual", ftFloat, 0, "Residual", 0x73},
    {"SocietarioValor", ftFloat, 0, "Valor", 0xA5},
    {"SocietarioDepreciacao", ftFloat, 0, "Depreciação", 0xA5},
    {"SocietarioResidual", ftFloat, 0, "Residual", 0xB5},
    {"JustoValor", ftFloat, 0, "Valor", 0xC9},
    {"JustoDepreciacao", ftFloat, 0, "Depreciação", 0xC9},
    {"JustoResidual", ftFloat, 0, "Residual", 0xD9},
    {"DifResidualFiscalSocietario", ftFloat, 0, "Diferença Residual", 0x31},
    {"DifResidualFiscalJusto", ftFloat, 0, "Diferença Residual", 0x51},
    {"DifResidualSocietarioJusto", ftFloat, 0, "Diferença Residual", 0x91},
};

// Bands: name, caption, fields.
const std::tuple<const char *, const char *, QStringList> Bandas[] = {
    {"Vazio", "",
     {"CodigoEstab", "CodigoBem", "Descricao", "NumeroBem", "Adicao", "DataAquisicao", "PeriodoInicial", "PeriodoFinal",
      "ContaCtb"}},
    {"Fiscal", "Fiscal", {"FiscalValor", "FiscalDepreciacao", "FiscalResidual"}},
    {"Societaria", "Societária", {"SocietarioValor", "SocietarioDepreciacao", "SocietarioResidual"}},
    {"ValorJusto", "Valor Justo", {"JustoValor", "JustoDepreciacao", "JustoResidual"}},
    {"FiscalSocietario", "Fiscal/Societário", {"DifResidualFiscalSocietario"}},
    {"FiscalValorJusto", "Fiscal/Valor Justo", {"DifResidualFiscalJusto"}},
    {"SocietarioValorJusto", "Societário/Valor Justo", {"DifResidualSocietarioJusto"}},
};

const char *const INDICE = "CodigoEstab;CodigoBem;NumeroBem";

} // namespace VexaComparativoDepreciacaoDataSetDados_U

using namespace VexaComparativoDepreciacaoDataSetDados_U;

std::shared_ptr<IDataSetDados> TVexaComparativoDepreciacaoDataSetDados::New()
{
    return std::make_shared<TVexaComparativoDepreciacaoDataSetDados>();
}

std::shared_ptr<IDataSetDados> TVexaComparativoDepreciacaoDataSetDados::Inicializar(const TnParametroConf &AParam)
{
    FParam = AParam;
    return shared_from_this();
}

bool TVexaComparativoDepreciacaoDataSetDados::ValorVisivel(const QString &campo, int forma)
{
    for (const TCampo &c : Campos)
        if (c.Formas != 0 && campo.compare(QLatin1String(c.Nome), Qt::CaseInsensitive) == 0)
            return forma >= 0 && forma < 8 && ((c.Formas >> forma) & 1u);
    return false;
}

void TVexaComparativoDepreciacaoDataSetDados::ConfigurarDataSet(TnClientDataSet *ADataSet)
{
    cdsDados = ADataSet;
    if (cdsDados->FieldCount() == 0) {
        QStringList somados;
        for (const TCampo &c : Campos) {
            cdsDados->AddField(QLatin1String(c.Nome), c.Tipo, c.Tamanho);
            if (c.Formas != 0)
                somados << QLatin1String(c.Nome);
        }
        cdsDados->CreateDataSet();
        cdsDados->SetLogChanges(false);
        cdsDados->SetIndexFieldNames(QLatin1String(INDICE));
        cdsDados->GridSumFields = somados;
        TnConfigGridDataSet *cfg = TnConfigGridDataSet::De(cdsDados);
        cfg->GridOptions = {goAutoInsert,          goPermitirFiltro,         goPermitirMoverColuna,
                            goTotalizarValores,    goPermitePaginacao,       goColumnHidingEnabled,
                            goGridReadOnly,        goCriarColunasOcultas,    goMostrarExpandirDetalhesVazios,
                            goFiltrarDatasetAoFiltrarGrid, goCelulaAlturaAutomatica, goHeaderAulturaAutomatica};
        for (const auto &[nome, caption, campos] : Bandas) {
            TnGridBandsItem &banda = cfg->AddBanda(QLatin1String(nome), QString::fromUtf8(caption), {}, true);
            // Each field under a child band named after it.
            for (const QString &campo : campos)
                banda.Filhas.push_back(TnGridBandsItem{campo, QString(), true, {campo}, {}});
        }
    }
    const int forma = int(FParam.FormaDepreciacao);
    for (const TCampo &c : Campos) {
        TnField *f = cdsDados->FieldByName(QLatin1String(c.Nome));
        f->SetDisplayLabel(QString::fromUtf8(c.Rotulo));
        if (c.Formas != 0) {
            f->Visible = ValorVisivel(f->FieldName(), forma);
            f->DisplayFormat = QStringLiteral("###,###,##0.00");
        }
    }
    TnConfigGridDataSet::De(cdsDados)->AtualizarBandasGrid();
}
