/*
 * This is the shared base of the charge balance processes by ledger account, cost centre and
 * location. Each subclass passes its caption and code parameter and names its dimension; this
 * class declares the panel and two result datasets. Executar builds the plan structure, sums the
 * movements and loads the balance, plus the per-account detail for cost centres and locations.
 * Both datasets are emptied first, so a run stopped by a missing company or date leaves them
 * empty.
 */
#include "VexaDPGerarSaldoEncargo_U.h"

#include "Abort.h"
#include "Nutilform.h"
#include "Nutilvariants.h"
#include "TnAcaoMenu.h"
#include "TnClientDataSet.h"
#include "TnPowerParam.h"
#include "VexaParametrosSaldo.h"

VEXA_REGISTRAR_CLASSE_ABSTRATA(TVexaDPGerarSaldoEncargo);

namespace {

const QString FormatoSaldoEncargo = QStringLiteral("#,##0.00");

// Every amount column uses the same float type and format. The two declared hidden, ValorEncargo
// and SaldoEncargo, are loaded null by CarregarSaldo.
TnColunaResultado ColunaSaldoEncargo(const QString &nome, const QString &rotulo, bool visivel = true)
{
    return {.Nome = nome, .Tipo = ftFloat, .Rotulo = rotulo, .Formato = FormatoSaldoEncargo, .Visivel = visivel};
}

} // namespace

// Builds the declaration from the subclass's data and binds each parameter to a field of p. The
// code parameter takes its alias, hint and dictionary from d, and that dictionary also serves as
// its lookup field. Both result datasets are filled by position, so their column lists must match
// CarregarSaldo and CarregarDetalhe.
TnDeclaracaoProcesso TVexaDPGerarSaldoEncargo::Declaracao(const TDeclaracaoSaldo &d, TParams &p)
{
    namespace P = VexaParametrosSaldo;
    QList<TnParametro> parametros{
        Nparametros::Empresa(&p.pCodigoEmpresa, P::EMPRESA),
        Nparametros::Selecao(&p.pCodigoPatrimonio, P::ITENS),
        Nparametros::Filiais(&p.pCodigoEstab, P::FILIAIS),
        Nparametros::Selecao(&p.pCodigo, {.Alias = d.ParametroCodigo,
                                          .Dica = d.DicaCodigo,
                                          .Dicionario = d.DicionarioCodigo,
                                          .CampoLookup = d.DicionarioCodigo}),
        Nparametros::Texto(&p.pClassif, {.Alias = QStringLiteral("pClassif"),
                                         .Caption = QStringLiteral("Classificação"),
                                         .Dica = QStringLiteral("Informe o filtro pela classificação inclusion")}),
        Nparametros::DataInicial(&p.pDataInicial, P::DATA_INICIAL),
        Nparametros::DataFinal(&p.pDataFinal, P::DATA_FINAL),
        Nparametros::Escolha(&p.pRelacionarEstab, P::RELACIONAR_ESTAB),
        Nparametros::SimNao(&p.pTotalizarSintetica, P::TOTALIZAR_SINTETICA),
        Nparametros::SimNao(&p.pListarMovimentoZero, P::ListarMovimentoZero(QStringLiteral("pListarMovimentoZero")))};
    // Cost centres and locations also give the detail by ledger account.
    if (d.ParametroCodigo != QLatin1String("pContaCtb"))
        parametros << Nparametros::SimNao(&p.pRelacConta,
                                          {.Alias = QStringLiteral("pRelacConta"),
                                           .Caption = QStringLiteral("Relacionar Conta Contábil"),
                                           .Padrao = QStringLiteral("0"),
                                           .Dica = QStringLiteral("Informe se deve relacionar as contas contábeis")});
    // The balance is indexed by classification, code, description, branch and type; the detail is
    // indexed by branch, code and account.
    return {.Caption = d.Caption,
            .Selecao = QStringLiteral("CodigoEmpresa"),
            .Acoes = {{.Categoria = QStringLiteral("Processos"), .Caption = d.Caption, .Menu = false, .Direito = false}},
            .Parametros = parametros,
            .TransacaoPropria = true,
            .Resultados = {{.Nome = QStringLiteral("nClientDataSet"),
                            .Colunas = {{.Nome = QStringLiteral("Codigo"), .Tipo = ftFloat,
                                         .Rotulo = QStringLiteral("Código"), .Formato = QStringLiteral("0")},
                                        {.Nome = QStringLiteral("Tipo"), .Tipo = ftSmallint,
                                         .Rotulo = QStringLiteral("Tipo")},
                                        {.Nome = QStringLiteral("Classif"), .Tamanho = 30,
                                         .Rotulo = QStringLiteral("Classificação")},
                                        {.Nome = QStringLiteral("Descr"), .Tamanho = 50,
                                         .Rotulo = QStringLiteral("Descrição")},
                                        {.Nome = QStringLiteral("CodigoEstab"), .Tipo = ftSmallint,
                                         .Rotulo = QStringLiteral("Filial")},
                                        ColunaSaldoEncargo(QStringLiteral("ValorEncargo"), QStringLiteral("Valor Encargo"), false),
                                        ColunaSaldoEncargo(QStringLiteral("TotalAnterior"), QStringLiteral("Saldo Anterior")),
                                        ColunaSaldoEncargo(QStringLiteral("TotalPeriodo"), QStringLiteral("Encargo do Período")),
                                        ColunaSaldoEncargo(QStringLiteral("TotalEncargo"), QStringLiteral("Saldo Atual")),
                                        ColunaSaldoEncargo(QStringLiteral("SaldoEncargo"), QStringLiteral("Saldo Encargo"), false),
                                        {.Nome = QStringLiteral("ApelidoEstab"), .Tamanho = 10,
                                         .Rotulo = QStringLiteral("Apelido Filial")},
                                        ColunaSaldoEncargo(QStringLiteral("ValorAquisicao"), QStringLiteral("Valor Aquisição"))},
                            .Indice = QStringLiteral("CLASSIF;CODIGO;DESCR;CODIGOESTAB;TIPO")},
                           {.Nome = QStringLiteral("cdsDetalhamento"),
                            .Colunas = {{.Nome = QStringLiteral("CodigoEstab"), .Tipo = ftSmallint,
                                         .Rotulo = QStringLiteral("Filial")},
                                        {.Nome = QStringLiteral("Codigo"), .Tipo = ftFloat,
                                         .Rotulo = QStringLiteral("Código"), .Formato = QStringLiteral("0")},
                                        {.Nome = QStringLiteral("Conta"), .Tipo = ftFloat,
                                         .Rotulo = QStringLiteral("Conta Contábil"), .Formato = QStringLiteral("0")},
                                        {.Nome = QStringLiteral("DescrConta"), .Tamanho = 50,
                                         .Rotulo = QStringLiteral("Descrição Conta")},
                                        ColunaSaldoEncargo(QStringLiteral("ValorTotal"), QStringLiteral("Valor Total")),
                                        ColunaSaldoEncargo(QStringLiteral("ValorTotalAcum"), QStringLiteral("Valor Total Acumulado"))},
                            .Indice = QStringLiteral("CodigoEstab;Codigo;Conta")}}};
}

// Only the declaration data is used here; Dimensao is read later, in CriarEstrutura and Executar.
TVexaDPGerarSaldoEncargo::TVexaDPGerarSaldoEncargo(const TDeclaracaoSaldo &d, QObject *parent)
    : TnDMPowerParamInterno(Declaracao(d, FParams), parent)
{
}

TVexaDPGerarSaldoEncargo::~TVexaDPGerarSaldoEncargo() = default;

// Reads the plan chosen by the filters for this dimension; for accounts it is replaced by what
// PegarContasImob returns. When a code or classification filter is set, the dimension's whole plan
// is passed to MontarEstrutura too; otherwise an empty one is passed. Any exception is rethrown
// with a message picked by int(d), so the message array must keep the enum's order.
std::vector<VexaSaldoEncargo::TPlano> TVexaDPGerarSaldoEncargo::CriarEstrutura(const VexaSaldoEncargoBD::TFiltros &f) const
{
    using namespace VexaSaldoEncargoBD;
    const TDimensao d = Dimensao();
    std::vector<TPlano> escolhidos = PlanoEscolhido(d, f);
    if (d == TDimensao::Conta)
        escolhidos = PegarContasImob(escolhidos);
    const bool filtrado = !f.Codigos.isEmpty() || !f.Classif.isEmpty();
    try {
        return MontarEstrutura(escolhidos, filtrado ? Plano(d, f.Empresa) : std::vector<TPlano>(),
                               FParams.pTotalizarSintetica, filtrado);
    } catch (...) {
        static const QString mensagens[] = {
            QStringLiteral("Problema durante a criação da estrutura do plano de contas!\nVerifique as contas"),
            QStringLiteral("Problema durante a criação da estrutura do Centro de Custo!\nVerifique as contas"),
            QStringLiteral("Problema durante a criação da estrutura do Local Físico!\nVerifique!")};
        RelancarComContexto(mensagens[int(d)]);
    }
}

void TVexaDPGerarSaldoEncargo::Executar()
{
    using namespace VexaSaldoEncargoBD;
    TnDMPowerParamInterno::Executar();
    auto *saldo = qobject_cast<TnClientDataSet *>(Objetos(QStringLiteral("nClientDataSet")));
    // The filter is cleared and both datasets are emptied before anything is checked, so a run
    // that returns early shows no rows from the previous one.
    saldo->SetFilter(QString());
    saldo->SetFiltered(false);
    CarregarSaldo({});
    CarregarDetalhe({});
    const TFiltros f{int(FParams.pCodigoEmpresa), FParams.pCodigoPatrimonio.trimmed(), FParams.pCodigoEstab.trimmed(),
                     FParams.pCodigo.trimmed(), FParams.pClassif.trimmed(), FParams.pDataInicial, FParams.pDataFinal};
    // Stops with empty results when the company is 0 or either date is invalid.
    if (f.Empresa == 0 || !f.Inicio.isValid() || !f.Fim.isValid())
        return;
    const std::vector<TPlano> estrutura = CriarEstrutura(f);
    // A short list of codes chosen goes into the movement query.
    QString codigos;
    // The list is built only when a filter is set and the structure has at most four entries. For
    // example, three chosen codes give a three-item inclusion; five or more leave codigos empty,
    // so no code list reaches the movement query.
    if ((!f.Codigos.isEmpty() || !f.Classif.isEmpty()) && estrutura.size() < 5) {
        QVariantList lista;
        for (const TPlano &p : estrutura)
            lista << p.Codigo;
        codigos = Nutilvariants::MontarInclusao(lista);
    }
    // Movements are read for the dimension and filters, then summed before Saldo joins them to the
    // structure and the branches.
    const auto somas = Somar(Movimentos(Dimensao(), f, codigos));
    CarregarSaldo(Saldo(estrutura, Filiais(f), somas,
                        {.Modo = FParams.pRelacionarEstab,
                         .Totalizar = FParams.pTotalizarSintetica,
                         .ListarZero = FParams.pListarMovimentoZero}));
    // The detail is loaded only when asked for and the dimension is not Conta. The flag passed is
    // whether the branch mode is other than Nao. The Conta subclass never declares pRelacConta.
    if (FParams.pRelacConta && Dimensao() != TDimensao::Conta)
        CarregarDetalhe(Detalhar(EncargosDetalhe(Dimensao(), f), FParams.pRelacionarEstab != Nao));
}

// Fills the balance by position in the declared column order. ValorEncargo and SaldoEncargo stay
// null, and Codigo becomes a double for its ftFloat column. An empty vector just empties the
// dataset.
void TVexaDPGerarSaldoEncargo::CarregarSaldo(const std::vector<VexaSaldoEncargo::TLinha> &linhas)
{
    using VexaSaldoEncargo::TLinha;
    auto *ds = qobject_cast<TnClientDataSet *>(Objetos(QStringLiteral("nClientDataSet")));
    ds->IniciarCarga();
    for (const TLinha &l : linhas)
        ds->CarregarLinha({double(l.Codigo), l.Tipo, l.Classif, l.Descr, l.Estab, QVariant(), l.Anterior.ToDouble(),
                           l.Periodo.ToDouble(), l.Encargo.ToDouble(), QVariant(), l.Apelido, l.Aquisicao.ToDouble()});
    ds->FinalizarCarga();
}

// Fills the detail the same way: branch, code, account, account description and the two totals,
// with codes as doubles.
void TVexaDPGerarSaldoEncargo::CarregarDetalhe(const std::vector<VexaSaldoEncargo::TDetalhe> &detalhes)
{
    using VexaSaldoEncargo::TDetalhe;
    auto *ds = qobject_cast<TnClientDataSet *>(Objetos(QStringLiteral("cdsDetalhamento")));
    ds->IniciarCarga();
    for (const TDetalhe &d : detalhes)
        ds->CarregarLinha({d.Estab, double(d.Codigo), double(d.Conta), d.DescrConta, d.Total.ToDouble(),
                           d.TotalAcum.ToDouble()});
    ds->FinalizarCarga();
}
