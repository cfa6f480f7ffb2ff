// Screenshots of the asset's allocations (asset 10, two of them), its fiscal
// documents (asset 2: the six-column row under the issuer, the additional
// values on their page) and the table of value kinds.

#include "Nfotos.h"
#include "TnFormModelo.h"
#include "TnSelecao.h"

namespace
{

void AlocacoesEDocumentos(TnFotos &f)
{
    struct TTela {
        const char *Classe;
        qint64 Bem;
        const char *Arquivo;
        int Pagina;
    };
    for (const TTela &t : {TTela{"TVexaDMPATBEMCONTACONTABIL", 10, "alocacoes-bem.png", -1},
                           TTela{"TVexaDMPATBEMDOCUMENTOFISCAL", 2, "documentos-bem.png", -1},
                           TTela{"TVexaDMPATBEMDOCUMENTOFISCAL", 2, "documentos-bem-valores.png", 0},
                           TTela{"TVexaDMVALORADICIONAL", 0, "tabela-valores-adicionais.png", -1}}) {
        if (t.Bem)
            Selecao().GetParams().Add(QStringLiteral("CODIGOBEM"), t.Bem);
        if (std::unique_ptr<QWidget> janela = f.JanelaModulo(QLatin1String(t.Classe), 1000, 620)) {
            if (auto *modelo = janela->findChild<TnFormModelo *>(); modelo && t.Pagina >= 0)
                modelo->SetPaginaAtual(t.Pagina);
            f.Salvar(janela.get(), QLatin1String(t.Arquivo));
        }
        Selecao().GetParams().Remove(QStringLiteral("CODIGOBEM"));
    }
}
VEXA_FOTO(AlocacoesEDocumentos, 1600);

} // namespace
